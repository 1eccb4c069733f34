/*
 * Draws a gain knob by copying one frame out of a vertical film strip. FrameFor turns the slider's
 * value into a frame index, and paint centres that frame in the component. The mouse handlers keep
 * the hover flag and ask for a repaint, which then lays a highlight over the same frame.
 */
#include "AudioSamplePreviewGainSlider.h"

namespace NORVELL_VEXEL
{
// frameHeight divides by frameCount, so the count is raised to at least 1 and has to be declared
// before it.
AudioSamplePreviewGainSlider::AudioSamplePreviewGainSlider (juce::Image filmStrip, int frames)
    : juce::Slider ("Gain"),
      strip (std::move (filmStrip)),
      frameCount (juce::jmax (1, frames)),
      frameHeight (juce::jmax (1, strip.getHeight() / frameCount))
{
    setSize (juce::jmax (1, strip.getWidth()), juce::jmax (1, strip.getWidth()));
}

int AudioSamplePreviewGainSlider::FrameFor (double value, double maximum, int frames) noexcept
{
    if (maximum == 0.0)
        maximum = 1.0;
    // The cast truncates: with 31 frames and a maximum of 2, a value of 1.05 gives 15.75 and so
    // frame 15. Values outside 0 to the maximum stay on an end frame.
    return juce::jlimit (0, juce::jmax (0, frames - 1), (int) ((frames - 1) * value / maximum));
}

void AudioSamplePreviewGainSlider::mouseEnter (const juce::MouseEvent& e)
{
    hovered = true;
    juce::Slider::mouseEnter (e);
    repaint();
}

void AudioSamplePreviewGainSlider::mouseExit (const juce::MouseEvent& e)
{
    hovered = false;
    juce::Slider::mouseExit (e);
    repaint();
}

void AudioSamplePreviewGainSlider::paint (juce::Graphics& g)
{
    if (! strip.isValid())
        return;
    const int index = FrameFor (getValue(), getMaximum(), frameCount);
    const int w = strip.getWidth();
    const int x = (int) ((getWidth() - w) * 0.5f), y = (int) ((getHeight() - frameHeight) * 0.5f);
    g.drawImage (strip, x, y, w, frameHeight, 0, frameHeight * index, w, frameHeight);
    if (hovered)
    {
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        // The last argument uses the image's alpha as a mask for the current colour, so the 10
        // percent white leaves transparent corners alone.
        g.drawImage (strip, x, y, w, frameHeight, 0, frameHeight * index, w, frameHeight, true);
    }
}

} // namespace NORVELL_VEXEL
