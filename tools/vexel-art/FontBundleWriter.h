#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** Writes the editor's font bundle: four typefaces in the toolkit's
    serialised custom-typeface format, each preceded by its byte count as a
    32-bit little-endian integer. Entries 0 and 1 hold the sans face, 2 and
    3 the bold face. Each typeface has no name, no bold or italic flag, an
    ascent of 1.0, default character 0, the 255 glyphs of the codes 1 to 255
    (control codes without outline) and no kerning pairs. */
class FontBundleWriter
{
public:
    static constexpr int glyphCount = 255;
    static constexpr int entryCount = 4;

    /** The bundle, or an empty block (with a message) when a face cannot be read. */
    static juce::MemoryBlock Write (const juce::File& sansFace, const juce::File& boldFace);

    /** One typeface stream made from the face in `fontFile`. */
    static juce::MemoryBlock WriteTypeface (const juce::File& fontFile);

    FontBundleWriter() = delete;
};

} // namespace vexel_tools
