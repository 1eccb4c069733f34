/*
 * Draws linear sliders with one of three thumb pictures, which the constructor loads once. The
 * same object is shared through a static pointer that is set by CreateInstance and cleared by
 * DeleteInstance.
 */
#include "VXDMixerLookAndFeel.h"

#include "EmbeddedPictures.h"

namespace NORVELL_VEXEL
{
VXDMixerLookAndFeel* VXDMixerLookAndFeel::instance = nullptr;

VXDMixerLookAndFeel* VXDMixerLookAndFeel::CreateInstance()
{
    // Repeated calls return the same object and no count is kept, so a single DeleteInstance ends
    // it for all callers.
    if (instance == nullptr)
        instance = new VXDMixerLookAndFeel();
    return instance;
}

void VXDMixerLookAndFeel::DeleteInstance()
{
    delete instance;
    instance = nullptr;
}

VXDMixerLookAndFeel::VXDMixerLookAndFeel()
    : thumbPressed (EmbeddedPictures::Load (vexel_resources::LoosePicture::mixerThumbPressed)),
      thumbNormal (EmbeddedPictures::Load (vexel_resources::LoosePicture::mixerThumbNormal)),
      thumbHovered (EmbeddedPictures::Load (vexel_resources::LoosePicture::mixerThumbHovered))
{
}

void VXDMixerLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int, int, int, int, float, float, float,
                                                      juce::Slider::SliderStyle, juce::Slider& slider)
{
    g.setColour (juce::Colours::red.withAlpha (0.5f));
    g.fillRect (slider.getLocalBounds());
}

void VXDMixerLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int, int, int, float sliderPos, float, float,
                                                 juce::Slider::SliderStyle, juce::Slider& slider)
{
    // Pressed is tested first, because the mouse is normally also over the slider while it is held
    // down.
    const juce::Image& thumb = slider.isMouseButtonDown() ? thumbPressed : (slider.isMouseOver() ? thumbHovered : thumbNormal);
    g.setOpacity (1.0f);
    // The slider position is the middle of the thumb: a picture 20 high at position 50 is drawn
    // from 40.
    g.drawImageAt (thumb, 0, (int) (sliderPos - (float) thumb.getHeight() * 0.5f));
}

} // namespace NORVELL_VEXEL
