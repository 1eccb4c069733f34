/*
 * Maps a picture's enum value to its embedded data and loads that.
 */
#include "MiniImages.h"

#include "studio-common/EmbeddedImage.h"

namespace NORVELL_MINI
{
juce::Image MiniImages::Get (vexel_studio_resources::MiniPicture picture)
{
    return NORVELL_STUDIO::EmbeddedImage::Load (vexel_studio_resources::GetMiniPicture (picture));
}

} // namespace NORVELL_MINI
