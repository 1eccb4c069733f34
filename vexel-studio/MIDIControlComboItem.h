#pragma once

#include "MIDIControlComboBox.h"
#include "MIDIControlComboItemListener.h"
#include "MIDIControlItemComponent.h"
#include "MIDIControlLabel.h"

namespace NORVELL_STUDIO
{
/** An editor row with a title and a list ("Message Type", "Message Number",
    "MIDI Channel", "Mode", and "Acceleration" or "Action On"). The bottom row
    of a column has a band of its own. */
class MIDIControlComboItem final : public MIDIControlItemComponent, private juce::ComboBox::Listener
{
public:
    MIDIControlComboItem (MIDIControlComboItemListener& listener, const juce::String& title, bool bottomRow);
    ~MIDIControlComboItem() override;

    void SetItems (const juce::Array<int>& ids, const juce::StringArray& texts) { list.SetItems (ids, texts); }
    /** Selects the entry of `id` without a change message; an id it lacks leaves nothing selected. */
    void SelectId (int id);
    void SetTitle (const juce::String& title);

    int GetSelectedId() const { return list.getSelectedId(); }
    MIDIControlComboBox& GetList() noexcept { return list; }
    const MIDIControlLabel& GetTitle() const noexcept { return title; }

private:
    void comboBoxChanged (juce::ComboBox* box) override;

    MIDIControlLabel title;
    MIDIControlComboBox list;
    MIDIControlComboItemListener& listener;
};

} // namespace NORVELL_STUDIO
