#pragma once

#include "ItemEditorRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace NORVELL_MINI
{
class VexelMiniLnkManager;

/** Edits the MIDI assignment of one item: mode, channel, number, minimum
    (or LSB), maximum (or MSB) and the option of its mode. A change is sent
    to the controller at once as one set message; the editor keeps no values
    of its own and shows the model when the main view shows the item again.
    Showing an item only shows it: nothing goes back to the controller. */
class VexelMiniItemSettingsComponent : public juce::Component, private juce::ComboBox::Listener
{
public:
    explicit VexelMiniItemSettingsComponent (VexelMiniLnkManager& link);
    ~VexelMiniItemSettingsComponent() override;

    /** Shows item `id` with its name, from the model. */
    void SetItem (int id, const juce::String& name);
    int GetItem() const noexcept { return item; }

    void resized() override;

    juce::TextEditor& GetNameBox() noexcept { return nameBox; }
    juce::ComboBox& GetModeList() noexcept { return modeList; }
    juce::ComboBox& GetChannelList() noexcept { return channelList; }
    juce::ComboBox& GetNumberList() noexcept { return numberList; }
    juce::ComboBox& GetMinList() noexcept { return minList; }
    juce::ComboBox& GetMaxList() noexcept { return maxList; }
    juce::ComboBox& GetOptionList (ItemEditorRules::OptionRow row) noexcept { return optionLists[(size_t) row - 1]; }
    /** The option row shown, noOption when none is. */
    ItemEditorRules::OptionRow GetShownOptionRow() const noexcept;

private:
    void comboBoxChanged (juce::ComboBox* list) override;
    void UpdateOptionRows (int mode, bool knob);
    void EnableModes (int id);

    int item = -1;
    juce::GroupComponent group { "new group", "Selected Control Parameters" };
    juce::TextEditor nameBox { "new text editor" };
    juce::Label numberLabel { "new label", "CC number:" };
    juce::ComboBox numberList { "CC number combo" };
    juce::Label modeLabel { "new label", "Mode:" };
    juce::ComboBox modeList { "Mode combo" };
    // In option-row order: encoding, NRPN/RPN, switch, hold.
    std::array<juce::ComboBox, 4> optionLists;
    juce::Label channelLabel { "new label", "Channel:" };
    juce::ComboBox channelList { "Channel combo" };
    juce::Label maxLabel { "new label", "Max / MSB:" };
    juce::ComboBox maxList { "Max MSB combo" };
    juce::Label minLabel { "new label", "Min / LSB:" };
    juce::ComboBox minList { "Min LSB combo" };
    VexelMiniLnkManager& link;
};

} // namespace NORVELL_MINI
