#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <memory>

namespace NORVELL_STUDIO
{
/** The typefaces the configuration programs draw every text with: a block of
    four serialised typefaces in the toolkit's custom-typeface format, each
    preceded by its length as a 32-bit little-endian integer (0 and 1 the sans
    face, 2 and 3 the bold one). A block that ends early, or whose length runs
    past its end, is refused whole. */
class EmbeddedTypefaceSet
{
public:
    static constexpr int blobCount = 4;
    static constexpr int sansBlob = 1;
    static constexpr int boldBlob = 3;

    EmbeddedTypefaceSet (const void* block, size_t size);

    /** The set embedded in the program (the shared blob's font bundle). */
    static std::unique_ptr<EmbeddedTypefaceSet> CreateEmbedded();

    bool IsValid() const noexcept { return valid; }
    size_t GetBlobSize (int blob) const noexcept;

    /** A new typeface made from blob 0 to 3; any other number gives blob 0;
        null for a refused block. */
    juce::Typeface::Ptr CreateTypeface (int blob) const;

private:
    std::array<juce::MemoryBlock, blobCount> blobs;
    bool valid = false;
};

} // namespace NORVELL_STUDIO
