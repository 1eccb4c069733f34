/*
 * Finds a picture's embedded data by its identifier and has EmbeddedImage load it.
 */
#include "StudioImages.h"

#include "studio-common/EmbeddedImage.h"

namespace NORVELL_STUDIO
{
juce::Image StudioImages::Get (vexel_studio_resources::StudioPicture picture)
{
    return EmbeddedImage::Load (vexel_studio_resources::GetStudioPicture (picture));
}

} // namespace NORVELL_STUDIO
