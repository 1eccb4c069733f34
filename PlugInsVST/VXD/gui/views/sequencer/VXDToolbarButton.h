#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A value field of the sequencer tool bar: only its text, orange while
    the mouse is over it or it is on, else the highlight blue; fires on
    mouse down. The text is laid out when it or the size changes. */
class VXDToolbarButton : public juce::TextButton
{
public:
    static constexpr float minimumHorizontalScale = 0.7f;

    VXDToolbarButton();

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void resized() override { laidOut = false; }

private:
    juce::GlyphArrangement glyphs;
    juce::String laidOutText;
    bool laidOut = false;
};

} // namespace NORVELL_VEXEL
