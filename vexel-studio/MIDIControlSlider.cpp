/*
 * Draws a rotary slider from a vertical film strip, one frame per paint, chosen from the slider's
 * value.
 */
#include "MIDIControlSlider.h"

#include "catalogue/StudioPictures.h"
#include "studio-common/EmbeddedImage.h"

namespace NORVELL_STUDIO
{
MIDIControlSlider::MIDIControlSlider()
    : juce::Slider ("val_slider"),
      strip (EmbeddedImage::Load (vexel_studio_resources::GetStudioPicture (vexel_studio_resources::StudioPicture::valueKnobStrip)))
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, maximum, 1.0);
    // The knob is a square as wide as the strip.
    setSize (strip.getWidth(), strip.getWidth());
}

int MIDIControlSlider::FrameFor (double value) noexcept
{
    // The cast cuts off the fraction: 64 gives 64 / 127 x 63 = 31.7, so frame 31. The last frame,
    // 63, is reached at 127 itself.
    return (int) ((float) value / (float) maximum * (float) (shownFrames - 1));
}

void MIDIControlSlider::paint (juce::Graphics& g)
{
    if (! strip.isValid())
        return;
    const int frameHeight = strip.getHeight() / shownFrames;
    // Keeps the source rectangle inside the shown frames whatever FrameFor returns.
    const int frame = juce::jlimit (0, shownFrames - 1, FrameFor (getValue()));
    // Centres the frame when the component has been given another size than the strip's width.
    const int x = (int) ((float) (getWidth() - strip.getWidth()) * 0.5f);
    const int y = (int) ((float) (getHeight() - frameHeight) * 0.5f);
    g.drawImage (strip, x, y, strip.getWidth(), frameHeight, 0, frame * frameHeight, strip.getWidth(), frameHeight);
}

} // namespace NORVELL_STUDIO
