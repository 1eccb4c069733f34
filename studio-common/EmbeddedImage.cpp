/*
 * Decodes embedded bytes through JUCE's image cache, with a null image for an invalid file.
 */
#include "EmbeddedImage.h"

namespace NORVELL_STUDIO
{
juce::Image EmbeddedImage::Load (const vexel_resources::EmbeddedFile& file)
{
    if (! file.IsValid())
        return {};
    return juce::ImageCache::getFromMemory (file.data, file.size);
}

} // namespace NORVELL_STUDIO
