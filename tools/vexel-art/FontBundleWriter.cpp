/*
 * Turns two font files into one block of bytes. WriteTypeface copies a face's outlines and widths
 * into a JUCE CustomTypeface and serialises it, and Write joins the results as entries that each
 * start with their length. An empty block means failure in both, so one unreadable face leaves no
 * bundle.
 */
#include "FontBundleWriter.h"

#include <cstdio>

namespace vexel_tools
{
namespace
{
bool IsControlCode (juce::juce_wchar c) { return c < 32 || (c >= 127 && c < 160); }

void AppendEntry (juce::MemoryOutputStream& bundle, const juce::MemoryBlock& entry)
{
    bundle.writeInt ((int) entry.getSize()); // little-endian, as the toolkit's streams write
    bundle.write (entry.getData(), entry.getSize());
}
} // namespace

juce::MemoryBlock FontBundleWriter::WriteTypeface (const juce::File& fontFile)
{
    juce::MemoryBlock fontData;
    if (! fontFile.loadFileAsData (fontData) || fontData.isEmpty())
    {
        std::fprintf (stderr, "vexel-art: cannot read the font %s\n", fontFile.getFullPathName().toRawUTF8());
        return {};
    }
    const juce::Typeface::Ptr source = juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize());
    if (source == nullptr)
        return {};

    juce::CustomTypeface typeface;
    typeface.setCharacteristics ({}, 1.0f, false, false, 0);
    // Control codes are added too, with an empty outline and zero width, so each code from 1 to
    // glyphCount has a glyph.
    for (juce::juce_wchar c = 1; c <= (juce::juce_wchar) glyphCount; ++c)
    {
        juce::Path outline;
        float width = 0.0f;
        if (! IsControlCode (c))
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            source->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
            if (! glyphs.isEmpty() && glyphs.getFirst() >= 0 && offsets.size() > 1)
            {
                // The offsets hold each glyph's start and then the end, so the second one is the
                // first glyph's advance.
                width = offsets[1];
                source->getOutlineForGlyph (glyphs.getFirst(), outline);
            }
        }
        typeface.addGlyph (c, outline, width);
    }

    juce::MemoryBlock bytes;
    juce::MemoryOutputStream out (bytes, false);
    typeface.writeToStream (out);
    // The stream grows the block ahead of need, and flushing trims it to the bytes written.
    out.flush();
    return bytes;
}

juce::MemoryBlock FontBundleWriter::Write (const juce::File& sansFace, const juce::File& boldFace)
{
    const juce::MemoryBlock sans = WriteTypeface (sansFace);
    const juce::MemoryBlock bold = WriteTypeface (boldFace);
    if (sans.isEmpty() || bold.isEmpty())
        return {};
    juce::MemoryBlock bundle;
    juce::MemoryOutputStream out (bundle, false);
    // Entries carry no name, only their place tells them apart.
    for (const auto* entry : { &sans, &sans, &bold, &bold })
        AppendEntry (out, *entry);
    out.flush();
    return bundle;
}

} // namespace vexel_tools
