#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_STUDIO
{
/** A caption or value of an editor row: plain text of height 15, centred
    vertically and aligned left, not editable, on no background. */
class MIDIControlLabel final : public juce::Label
{
public:
    static constexpr float fontHeight = 15.0f;
    /** The range's numbers sit in labels 14 pixels high. */
    static constexpr float valueFontHeight = 13.0f;

    MIDIControlLabel (const juce::String& componentName, const juce::String& text, juce::Colour textColour,
                      float height = fontHeight);
};

} // namespace NORVELL_STUDIO
