/*
 * Loads the three embedded effect thumbs and hands them to the thumb slider, whose constructor
 * takes them in the order pressed, normal, hovered.
 */
#include "VXDFxDryWetSlider.h"

#include "VXD/gui/shell/EmbeddedPictures.h"

namespace NORVELL_VEXEL
{
using vexel_resources::LoosePicture;

VXDFxDryWetSlider::VXDFxDryWetSlider (NJGuiInterface* gui)
    : VXDThumbSlider (gui, noParameter, EmbeddedPictures::Load (LoosePicture::effectThumbPressed),
                      EmbeddedPictures::Load (LoosePicture::effectThumbNormal),
                      EmbeddedPictures::Load (LoosePicture::effectThumbHovered))
{
}

} // namespace NORVELL_VEXEL
