/*
 * Shows one item's MIDI assignment in a row of lists and sends each change to the controller as it
 * is made. SetItem() must come first: until then the item is -1 and changes are ignored. It fills
 * the lists from the link's model without notices, so comboBoxChanged() runs for the user's
 * choices and not for the display. Four option lists share one place on screen, and the mode
 * together with the kind of item decides which is visible. ItemEditorRules supplies the entries
 * and converts between a list position and the option value.
 */
#include "VexelMiniItemSettingsComponent.h"

#include "VexelMiniItems.h"
#include "VexelMiniLnkManager.h"

namespace NORVELL_MINI
{
namespace
{
using Rules = ItemEditorRules;
constexpr float labelFontHeight = 15.0f;
constexpr juce::uint32 nameBackground = 0x60ff8080;

void SetUpLabel (juce::Label& label)
{
    label.setFont (juce::Font (labelFontHeight, juce::Font::plain));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
}

void SetUpList (juce::ComboBox& list, const juce::String& tooltip)
{
    list.setTooltip (tooltip);
    list.setEditableText (false);
    list.setJustificationType (juce::Justification::centredLeft);
    list.setTextWhenNothingSelected ({});
    list.setTextWhenNoChoicesAvailable ("(no choices)");
}

// The entries bring their own ids, so an id here need not be the position plus one. That is why
// ShowIndex() looks the id up by position.
void AddEntries (juce::ComboBox& list, const std::vector<Rules::Entry>& entries)
{
    for (const auto& entry : entries)
        list.addItem (entry.text, entry.id);
}

/** The entry at `index` (0-based), nothing for a missing value. */
void ShowIndex (juce::ComboBox& list, int index)
{
    // The upper bound matters too: in a list of 16 entries, index 15 selects the last one and 16
    // clears the selection.
    list.setSelectedId (index >= 0 && index < list.getNumItems() ? list.getItemId (index) : 0, juce::dontSendNotification);
}

// Ties an option row to the name and tooltip of its list. The table below drives the set-up, the
// display, the visibility and the change handling, so a row left out of it would be skipped in all
// of them.
struct OptionList
{
    Rules::OptionRow row;
    const char* name;
    const char* tooltip;
};
constexpr OptionList optionListTable[] = {
    { Rules::encodingRow, "Option Combo", "States the encoding scheme used for control messages" },
    { Rules::nrpnRow, "Option Combo", "States the kind of control messages generated (NRPN vs. RPN)" },
    { Rules::switchRow, "Option Combo", "States if control toggles at press time or reacts at both press and release" },
    { Rules::holdRow, "Option Combo Hold", "States if the auto-returns to 0 (standard) or else holds the value (hold)" },
};
} // namespace

VexelMiniItemSettingsComponent::VexelMiniItemSettingsComponent (VexelMiniLnkManager& linkToUse) : link (linkToUse)
{
    addAndMakeVisible (group);

    nameBox.setMultiLine (false);
    nameBox.setReadOnly (true);
    nameBox.setCaretVisible (false);
    nameBox.setScrollbarsShown (false);
    nameBox.setPopupMenuEnabled (false);
    nameBox.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    nameBox.setColour (juce::TextEditor::backgroundColourId, juce::Colour (nameBackground));
    nameBox.setText (Rules::noItemText, false);
    addAndMakeVisible (nameBox);

    SetUpLabel (numberLabel);
    addAndMakeVisible (numberLabel);
    SetUpList (numberList, "Midi control number assigned to the selected control");
    // Value n gets id n + 1, because id 0 cannot belong to an entry; number 0 has id 1 and number
    // 64 has id 65.
    for (int n = 0; n < Rules::valueCount; ++n)
        numberList.addItem (Rules::GetNumberText (n), n + 1);
    addAndMakeVisible (numberList);

    SetUpLabel (modeLabel);
    addAndMakeVisible (modeLabel);
    SetUpList (modeList, "Mode assigned to the selected control");
    AddEntries (modeList, Rules::GetModeEntries());
    addAndMakeVisible (modeList);

    // addChildComponent() adds the lists hidden, so no option shows until UpdateOptionRows() picks
    // one.
    for (const auto& option : optionListTable)
    {
        auto& list = GetOptionList (option.row);
        list.setName (option.name);
        SetUpList (list, option.tooltip);
        AddEntries (list, Rules::GetOptionEntries (option.row));
        addChildComponent (list);
    }

    SetUpLabel (channelLabel);
    addAndMakeVisible (channelLabel);
    SetUpList (channelList, "Midi channel assigned to the selected control");
    channelList.addItemList (Rules::GetChannelTexts(), 1);
    addAndMakeVisible (channelList);

    for (auto* list : { &maxList, &minList })
    {
        // Both lists hold the same values with id v + 1, which comboBoxChanged() undoes by taking
        // one off.
        SetUpList (*list, list == &maxList ? "Max value (or MSB) set for the selected control" : "Min value (or LSB) set for the selected control");
        for (int v = 0; v < Rules::valueCount; ++v)
            list->addItem (juce::String (v), v + 1);
    }
    SetUpLabel (maxLabel);
    addAndMakeVisible (maxLabel);
    addAndMakeVisible (maxList);
    SetUpLabel (minLabel);
    addAndMakeVisible (minLabel);
    addAndMakeVisible (minList);

    // The destructor walks the same lists to stop listening, so a list added here belongs there as
    // well.
    for (auto* list : { &numberList, &modeList, &channelList, &maxList, &minList })
        list->addListener (this);
    for (auto& list : optionLists)
        list.addListener (this);
}

VexelMiniItemSettingsComponent::~VexelMiniItemSettingsComponent()
{
    for (auto* list : { &numberList, &modeList, &channelList, &maxList, &minList })
        list->removeListener (this);
    for (auto& list : optionLists)
        list.removeListener (this);
}

// Stores the item first and then reloads each list from the model. The selections are set without
// notification; otherwise showing an item would send its values straight back to the controller.
void VexelMiniItemSettingsComponent::SetItem (int id, const juce::String& name)
{
    item = id;
    nameBox.setText (name, false);

    const int mode = link.GetItemValue (VexelMiniSettings::mode, id);
    // Selected by id and not by position: the mode entries carry the mode value plus one. A
    // negative mode clears the list.
    modeList.setSelectedId (mode >= 0 ? mode + 1 : 0, juce::dontSendNotification);
    // Recomputed for every item, so a knob's encoding list never stays on a key.
    UpdateOptionRows (mode, VexelMiniItems::IsKnob (id));

    ShowIndex (channelList, link.GetItemValue (VexelMiniSettings::chan, id));
    ShowIndex (numberList, link.GetItemValue (VexelMiniSettings::num, id));
    ShowIndex (minList, link.GetItemValue (VexelMiniSettings::minLsb, id));
    ShowIndex (maxList, link.GetItemValue (VexelMiniSettings::maxMsb, id));

    // The item has a single option value, and each row reads its own part of it. The hidden lists
    // are filled as well, so one that becomes visible after a mode change already has its
    // selection set.
    const int option = link.GetItemValue (VexelMiniSettings::modeOption, id);
    for (const auto& entry : optionListTable)
        ShowIndex (GetOptionList (entry.row), Rules::UnpackOption (entry.row, option));

    EnableModes (id);
}

void VexelMiniItemSettingsComponent::resized()
{
    group.setBounds (5, 0, getWidth() - 10, getHeight() - 5);
    nameBox.setBounds (20, 32, 203, 24);
    modeLabel.setBounds (245, 32, 80, 24);
    modeList.setBounds (331, 32, 120, 24);
    // All four option lists get the same bounds beside the mode list, which works because
    // UpdateOptionRows() shows at most one.
    for (auto& list : optionLists)
        list.setBounds (451, 32, 120, 24);
    channelLabel.setBounds (20, 64, 80, 24);
    channelList.setBounds (103, 64, 120, 24);
    numberLabel.setBounds (245, 64, 120, 24);
    numberList.setBounds (331, 64, 240, 24);
    minLabel.setBounds (20, 96, 80, 24);
    minList.setBounds (103, 96, 120, 24);
    maxLabel.setBounds (245, 96, 80, 24);
    maxList.setBounds (331, 96, 120, 24);
}

ItemEditorRules::OptionRow VexelMiniItemSettingsComponent::GetShownOptionRow() const noexcept
{
    // Rows count from 1 and array slots from 0, hence the - 1. isVisible() reads the list's own
    // flag, so the answer holds even while the window itself is not showing.
    for (const auto& entry : optionListTable)
        if (optionLists[(size_t) entry.row - 1].isVisible())
            return entry.row;
    return Rules::noOption;
}

// Finds which list changed by comparing addresses and sends one parameter for the current item.
// Nothing is sent before an item is set or when the selection is empty.
void VexelMiniItemSettingsComponent::comboBoxChanged (juce::ComboBox* list)
{
    const int id = list->getSelectedId();
    if (item < 0 || id == 0)
        return;
    // Undoes the plus one of the entry ids: id 65 in the number list means control number 64. The
    // option lists do not use it; they pack the entry's position, matching how SetItem() shows
    // them by position.
    const int v = id - 1;
    if (list == &numberList)
        link.SetParameter (VexelMiniSettings::num, item, v);
    else if (list == &modeList)
    {
        // The option list is switched right away, without waiting for the controller's reply, so
        // it fits the mode just picked. No option value is sent along with the mode.
        link.SetParameter (VexelMiniSettings::mode, item, v);
        UpdateOptionRows (v, VexelMiniItems::IsKnob (item));
    }
    else if (list == &channelList)
        link.SetParameter (VexelMiniSettings::chan, item, v);
    else if (list == &minList)
        link.SetParameter (VexelMiniSettings::minLsb, item, v);
    else if (list == &maxList)
        link.SetParameter (VexelMiniSettings::maxMsb, item, v);
    else
        for (const auto& entry : optionListTable)
            if (list == &GetOptionList (entry.row))
                link.SetParameter (VexelMiniSettings::modeOption, item, Rules::PackOption (entry.row, list->getSelectedItemIndex()));
}

void VexelMiniItemSettingsComponent::UpdateOptionRows (int mode, bool knob)
{
    // A negative row leaves the lists as they are. A row that is in no table entry hides all four.
    const int row = Rules::GetOptionRow (mode, knob);
    if (row < 0)
        return;
    for (const auto& entry : optionListTable)
        GetOptionList (entry.row).setVisible (entry.row == row);
}

void VexelMiniItemSettingsComponent::EnableModes (int id)
{
    // IsModeAllowed() receives the entry id, which is the mode value plus one. Modes that do not
    // suit the item stay in the list but cannot be picked.
    for (const auto& entry : Rules::GetModeEntries())
        modeList.setItemEnabled (entry.id, Rules::IsModeAllowed (id, entry.id));
}

} // namespace NORVELL_MINI
