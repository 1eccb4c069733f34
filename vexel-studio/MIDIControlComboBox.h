#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_STUDIO
{
/** An editor row's list: orange text and arrow on no background, "Please
    choose" while nothing is selected. Refilling it keeps the selection when
    the new list has that entry too. */
class MIDIControlComboBox final : public juce::ComboBox
{
public:
    static constexpr const char* nothingSelected = "Please choose";

    explicit MIDIControlComboBox (const juce::String& componentName);

    /** Replaces the entries, one per id (texts beyond the ids are ignored),
        without a change message. */
    void SetItems (const juce::Array<int>& ids, const juce::StringArray& texts);
};

} // namespace NORVELL_STUDIO
