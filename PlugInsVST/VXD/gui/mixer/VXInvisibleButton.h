#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A button over a printed title: nothing but an outline while the mouse is over it. */
class VXInvisibleButton : public juce::Button
{
public:
    explicit VXInvisibleButton (const juce::String& name) : juce::Button (name) {}

    void paintButton (juce::Graphics& g, bool over, bool) override
    {
        if (! over)
            return;
        g.setColour (juce::Colour (191, 223, 255));
        g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 3.0f, 1.0f);
    }
};

} // namespace NORVELL_VEXEL
