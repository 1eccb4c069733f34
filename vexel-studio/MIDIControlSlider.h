#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_STUDIO
{
/** The range rows' knob: a rotary slider of 0 to 127 in whole steps, drawn
    from its film strip of 64 shown frames. */
class MIDIControlSlider final : public juce::Slider
{
public:
    static constexpr int shownFrames = 64;
    static constexpr double maximum = 127.0;

    MIDIControlSlider();

    /** The frame a value shows: the whole part of value / 127 x 63. */
    static int FrameFor (double value) noexcept;

    void paint (juce::Graphics& g) override;

private:
    juce::Image strip;
};

} // namespace NORVELL_STUDIO
