/*
 * Cuts one block into four length-prefixed blobs, copies each, and builds typefaces from the
 * copies on request. The set counts as valid only once the fourth blob has been read, and
 * CreateTypeface depends on that flag.
 */
#include "EmbeddedTypefaceSet.h"

#include "catalogue/CommonPictures.h"

namespace NORVELL_STUDIO
{
EmbeddedTypefaceSet::EmbeddedTypefaceSet (const void* block, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*> (block);
    size_t position = 0;
    for (auto& blob : blobs)
    {
        // The position never passes size, so this unsigned subtraction cannot wrap.
        if (bytes == nullptr || size - position < 4)
            return;
        const uint32_t length = (uint32_t) bytes[position] | ((uint32_t) bytes[position + 1] << 8)
                                | ((uint32_t) bytes[position + 2] << 16) | ((uint32_t) bytes[position + 3] << 24);
        position += 4;
        if (length == 0 || length > size - position)
            return;
        blob.replaceAll (bytes + position, length);
        position += length;
    }
    valid = true;
}

std::unique_ptr<EmbeddedTypefaceSet> EmbeddedTypefaceSet::CreateEmbedded()
{
    const auto file = vexel_studio_resources::GetCommonFontBundle();
    // An invalid file goes in with size 0, which the constructor refuses at the first length.
    return std::make_unique<EmbeddedTypefaceSet> (file.data, file.IsValid() ? (size_t) file.size : 0);
}

size_t EmbeddedTypefaceSet::GetBlobSize (int blob) const noexcept
{
    return blob >= 0 && blob < blobCount ? blobs[(size_t) blob].getSize() : 0;
}

juce::Typeface::Ptr EmbeddedTypefaceSet::CreateTypeface (int blob) const
{
    if (! valid)
        return nullptr;
    // The stream reads the blob in place, which is enough because CustomTypeface takes what it
    // needs while it is constructed.
    juce::MemoryInputStream stream (blobs[(size_t) (blob >= 0 && blob < blobCount ? blob : 0)], false);
    return new juce::CustomTypeface (stream);
}

} // namespace NORVELL_STUDIO
