/*
 * Splits a block of bytes into four typeface entries once, in the constructor, and later builds
 * typefaces from those copies on request. The valid flag is set only after the last entry has been
 * read, and GetTypeface checks it first.
 */
#include "NJFontBundle.h"

#include "resources/EmbeddedResources.h"

namespace NORVELL_VEXEL
{
NJFontBundle::NJFontBundle (const void* bundle, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*> (bundle);
    size_t position = 0;
    for (auto& entry : entries)
    {
        // position never passes size, so the subtraction cannot wrap below zero.
        if (bytes == nullptr || size - position < 4)
            return;
        const uint32_t count = (uint32_t) bytes[position] | ((uint32_t) bytes[position + 1] << 8)
                               | ((uint32_t) bytes[position + 2] << 16) | ((uint32_t) bytes[position + 3] << 24);
        position += 4;
        if (count == 0 || count > size - position)
            return;
        entry.replaceAll (bytes + position, count);
        position += count;
    }
    valid = true;
}

juce::Typeface::Ptr NJFontBundle::GetTypeface (int index) const
{
    if (! valid)
        return nullptr;
    const juce::MemoryBlock& entry = entries[(size_t) EntryForIndex (index)];
    // The stream reads the entry in place (false means no copy), which works because the entry
    // outlives it.
    juce::MemoryInputStream stream (entry, false);
    return new juce::CustomTypeface (stream);
}

const NJFontBundle& NJFontBundle::GetEmbedded()
{
    static const NJFontBundle bundle = [] {
        const auto file = vexel_resources::GetFontBundle();
        return NJFontBundle (file.data, file.IsValid() ? (size_t) file.size : 0);
    }();
    return bundle;
}

} // namespace NORVELL_VEXEL
