/*
 * Sets up a juce::Label as a fixed caption in the look shared by the editor rows.
 */
#include "MIDIControlLabel.h"

namespace NORVELL_STUDIO
{
MIDIControlLabel::MIDIControlLabel (const juce::String& componentName, const juce::String& text, juce::Colour textColour, float height)
    : juce::Label (componentName, text)
{
    setFont (juce::Font (height, juce::Font::plain));
    // One pixel at the left and right, none above or below, so a low label keeps its full height
    // for the text.
    setBorderSize ({ 0, 1, 0, 1 });
    setJustificationType (juce::Justification::centredLeft);
    // "Message Number" fits its 95 pixels only a little narrowed.
    setMinimumHorizontalScale (0.6f);
    // Neither a single nor a double click opens the text editor.
    setEditable (false, false, false);
    setColour (juce::Label::textColourId, textColour);
    setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
}

} // namespace NORVELL_STUDIO
