/*
 * Styles a juce::ComboBox for the editor rows and swaps its entries without telling its listeners.
 */
#include "MIDIControlComboBox.h"

#include "EditorColours.h"

namespace NORVELL_STUDIO
{
MIDIControlComboBox::MIDIControlComboBox (const juce::String& componentName) : juce::ComboBox (componentName)
{
    setJustificationType (juce::Justification::centredLeft);
    setTextWhenNothingSelected (nothingSelected);
    setTextWhenNoChoicesAvailable (nothingSelected);
    const juce::Colour value (EditorColours::value);
    setColour (juce::ComboBox::textColourId, value);
    setColour (juce::ComboBox::arrowColourId, value);
    setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::buttonColourId, juce::Colours::transparentBlack);
}

void MIDIControlComboBox::SetItems (const juce::Array<int>& ids, const juce::StringArray& texts)
{
    // Has to be read before clear(), which drops the selection along with the entries.
    const int selected = getSelectedId();
    clear (juce::dontSendNotification);
    for (int i = 0; i < ids.size() && i < texts.size(); ++i)
        addItem (texts[i], ids[i]);
    // Id 0 is JUCE's "nothing selected" and is not restored. With 5 selected and new ids 1 and 2,
    // the list stays unselected and shows its "Please choose" text.
    if (selected > 0 && indexOfItemId (selected) >= 0)
        setSelectedId (selected, juce::dontSendNotification);
}

} // namespace NORVELL_STUDIO
