/*
 * Passes the embedded mixer thumbs to the thumb slider in the order its constructor takes them,
 * pressed, normal, hovered, along with the bound parameter.
 */
#include "VXDMixerVolumeSlider.h"

#include "VXD/gui/shell/EmbeddedPictures.h"

namespace NORVELL_VEXEL
{
using vexel_resources::LoosePicture;

VXDMixerVolumeSlider::VXDMixerVolumeSlider (NJGuiInterface* gui, int parameterId)
    : VXDThumbSlider (gui, parameterId, EmbeddedPictures::Load (LoosePicture::mixerThumbPressed),
                      EmbeddedPictures::Load (LoosePicture::mixerThumbNormal),
                      EmbeddedPictures::Load (LoosePicture::mixerThumbHovered))
{
}

} // namespace NORVELL_VEXEL
