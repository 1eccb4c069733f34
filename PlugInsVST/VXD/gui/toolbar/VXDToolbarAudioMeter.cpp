#include "VXDToolbarAudioMeter.h"

#include "VXD/gui/shell/EmbeddedPictures.h"

namespace NORVELL_VEXEL
{
VXDToolbarAudioMeter::VXDToolbarAudioMeter() : picture (EmbeddedPictures::Load (vexel_resources::LoosePicture::toolbarMeter))
{
    if (picture.isValid())
        setSize (picture.getWidth(), picture.getHeight());
}

void VXDToolbarAudioMeter::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    const int width = ShownWidth (picture.getWidth(), GetLevel());
    if (width > 0 && picture.isValid())
    {
        // Clipped rather than cut: a cut picture would be a new image every frame.
        g.reduceClipRegion (0, 0, width, picture.getHeight());
        g.setOpacity (1.0f);
        g.drawImageAt (picture, 0, 0);
    }
}

} // namespace NORVELL_VEXEL
