#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The sample preview's "Gain" knob (0 to 2), drawn from a film strip of
    stacked frames; brighter under the mouse. */
class AudioSamplePreviewGainSlider : public juce::Slider
{
public:
    AudioSamplePreviewGainSlider (juce::Image strip, int frames);

    /** The frame shown for a value (0 to frames - 1). */
    static int FrameFor (double value, double maximum, int frames) noexcept;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

private:
    bool hovered = false;
    juce::Image strip;
    int frameCount;
    int frameHeight;
};

} // namespace NORVELL_VEXEL
