#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace NORVELL_VEXEL
{
/** Reader of a font bundle: four typeface entries one after the other, each
    a 32-bit little-endian byte count followed by that many bytes of one
    typeface in the toolkit's serialised custom-typeface format. Each entry
    is copied into a memory block of its own. A bundle that ends early or
    whose count runs past its end is refused whole. */
class NJFontBundle
{
public:
    static constexpr int entryCount = 4;

    NJFontBundle (const void* bundle, size_t size);

    bool IsValid() const noexcept { return valid; }
    const juce::MemoryBlock& GetEntry (int entry) const { return entries[(size_t) entry]; }

    /** The entry a typeface index reads: 1, 2 and 3 for those indices, 0 for any other. */
    static int EntryForIndex (int index) noexcept { return (index >= 1 && index <= 3) ? index : 0; }

    /** A new typeface built from the entry of `index`; null for an invalid bundle. */
    juce::Typeface::Ptr GetTypeface (int index) const;

    /** The bundle embedded in the plug-in. */
    static const NJFontBundle& GetEmbedded();

private:
    std::array<juce::MemoryBlock, entryCount> entries;
    bool valid = false;
};

} // namespace NORVELL_VEXEL
