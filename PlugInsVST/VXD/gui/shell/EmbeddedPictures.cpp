/*
 * Looks a picture up in the embedded resources and has JUCE's image cache decode it, so repeated
 * loads can share one image.
 */
#include "EmbeddedPictures.h"

#include "resources/EmbeddedResources.h"

namespace NORVELL_VEXEL
{
juce::Image EmbeddedPictures::Load (vexel_resources::LoosePicture picture)
{
    const auto file = vexel_resources::GetLooseFile (picture);
    if (! file.IsValid())
        return {};
    return juce::ImageCache::getFromMemory (file.data, file.size);
}

} // namespace NORVELL_VEXEL
