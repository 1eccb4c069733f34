/*
 * Checks the embedded font bundle: its layout, the typeface each index selects, and the refusal of
 * damaged data. ReadHeader unpacks one entry and reads the serialised typeface inside it, while
 * Bundle joins entries into a new bundle in memory. The refusal test builds on a real entry and
 * first makes sure that an undamaged rebuild is accepted.
 */
#include "VXD/gui/shell/NJFontBundle.h"

#include "resources/EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

namespace
{
/** What one serialised typeface says about itself, read field by field. */
struct TypefaceHeader
{
    juce::String name;
    // The flags here, the ascent, the default character and both counts start at values the test
    // rejects, so a field that was never read cannot pass for a correct one.
    bool bold = true, italic = true;
    float ascent = 0.0f;
    int defaultCharacter = -1;
    int glyphCount = 0;
    bool codesAreOneTo255 = true;
    int kerningPairs = -1;
    bool someOutlines = false;
};

// The stream carries no field names, so the reads must follow the order of writing exactly;
// leaving one out would shift everything after it.
TypefaceHeader ReadHeader (const juce::MemoryBlock& entry)
{
    // The false means the stream reads the entry's memory without copying it, so the entry must
    // outlive the stream.
    juce::MemoryInputStream raw (entry, false);
    juce::GZIPDecompressorInputStream in (raw);
    TypefaceHeader h;
    h.name = in.readString();
    h.bold = in.readBool();
    h.italic = in.readBool();
    h.ascent = in.readFloat();
    // readShort is signed; the step through uint16 keeps high codes positive, so 0xFFFF becomes
    // 65535 and not -1.
    h.defaultCharacter = (int) (juce::uint16) in.readShort();
    h.glyphCount = in.readInt();
    // The second condition ends the loop when the data runs out before the stated number of glyphs
    // is reached.
    for (int i = 0; i < h.glyphCount && ! in.isExhausted(); ++i)
    {
        const int code = (int) (juce::uint16) in.readShort();
        h.codesAreOneTo255 = h.codesAreOneTo255 && code == i + 1;
        // The value is not checked, but it has to be read to bring the stream to the outline.
        in.readFloat();
        juce::Path outline;
        outline.loadPathFromStream (in);
        h.someOutlines = h.someOutlines || ! outline.isEmpty();
    }
    h.kerningPairs = in.readInt();
    return h;
}

juce::MemoryBlock Bundle (std::initializer_list<juce::MemoryBlock> entries)
{
    juce::MemoryOutputStream out;
    for (const auto& e : entries)
    {
        // JUCE writes the count as four bytes, lowest first, directly in front of the entry's
        // data.
        out.writeInt ((int) e.getSize());
        out.write (e.getData(), e.getSize());
    }
    return out.getMemoryBlock();
}

class NJFontBundleTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI toolkit;
};
} // namespace

TEST_F (NJFontBundleTest, TheEmbeddedBundleHoldsFourTypefacesOf255Glyphs)
{
    const auto file = vexel_resources::GetFontBundle();
    ASSERT_TRUE (file.IsValid());
    const NJFontBundle bundle (file.data, (size_t) file.size);
    ASSERT_TRUE (bundle.IsValid());

    size_t total = 0;
    for (int i = 0; i < NJFontBundle::entryCount; ++i)
    {
        const TypefaceHeader h = ReadHeader (bundle.GetEntry (i));
        EXPECT_EQ (h.name, "") << "entry " << i;
        EXPECT_FALSE (h.bold);
        EXPECT_FALSE (h.italic);
        EXPECT_EQ (h.ascent, 1.0f);
        EXPECT_EQ (h.defaultCharacter, 0);
        EXPECT_EQ (h.glyphCount, 255) << "entry " << i;
        EXPECT_TRUE (h.codesAreOneTo255);
        EXPECT_TRUE (h.someOutlines);
        EXPECT_EQ (h.kerningPairs, 0);
        // The 4 stands for the count in front of each entry.
        total += 4 + bundle.GetEntry (i).getSize();
    }
    EXPECT_EQ (total, (size_t) file.size) << "four length-prefixed entries and nothing else";
    EXPECT_EQ (bundle.GetEntry (0), bundle.GetEntry (1)) << "entries 0 and 1 hold the same typeface";
    EXPECT_EQ (bundle.GetEntry (2), bundle.GetEntry (3));
    EXPECT_NE (bundle.GetEntry (0), bundle.GetEntry (2)) << "entries 2 and 3 hold a second one";
}

TEST_F (NJFontBundleTest, AnIndexPicksEntriesOneToThreeAndEntryZeroOtherwise)
{
    const struct
    {
        int index, entry;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 0 }, { 7, 0 }, { -1, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (NJFontBundle::EntryForIndex (c.index), c.entry) << "index " << c.index;

    // The typeface built for index 7 is entry 0's: same widths as entry 0, not the bold face's.
    const NJFontBundle& bundle = NJFontBundle::GetEmbedded();
    const auto width = [&bundle] (int index) {
        juce::Typeface::Ptr face = bundle.GetTypeface (index);
        return face != nullptr ? face->getStringWidth ("Vexel Drum Machine 0123") : -1.0f;
    };
    // The lambda gives -1 for a missing face, so this check keeps two missing faces from passing
    // as equal widths below.
    EXPECT_GT (width (0), 0.0f);
    EXPECT_EQ (width (7), width (0));
    EXPECT_EQ (width (1), width (0));
    EXPECT_NE (width (7), width (2));
    EXPECT_EQ (width (3), width (2));

    juce::Typeface::Ptr face = bundle.GetTypeface (7);
    ASSERT_NE (face, nullptr);
    juce::Path outline;
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face->getGlyphPositions ("A", glyphs, offsets);
    ASSERT_EQ (glyphs.size(), 1);
    face->getOutlineForGlyph (glyphs[0], outline);
    EXPECT_FALSE (outline.isEmpty());
}

TEST_F (NJFontBundleTest, ABundleThatEndsEarlyOrRunsPastItsEndIsRefused)
{
    const auto file = vexel_resources::GetFontBundle();
    const NJFontBundle good (file.data, (size_t) file.size);
    const juce::MemoryBlock entry = good.GetEntry (0);
    const juce::MemoryBlock whole = Bundle ({ entry, entry, entry, entry });
    // Shows that the layout made by Bundle is acceptable, so the refusals below come from the
    // damage alone.
    ASSERT_TRUE (NJFontBundle (whole.getData(), whole.getSize()).IsValid());

    juce::MemoryBlock overlong = whole;
    overlong[0] = (char) 0xFF; // the first count runs far past the end
    // Bytes 0 and 3 are the lowest and highest of the count. It becomes at least 0x7F0000FF, about
    // 2.1 thousand million, and stays positive as a signed int.
    overlong[3] = (char) 0x7F;
    const juce::MemoryBlock threeEntries = Bundle ({ entry, entry, entry });
    const juce::MemoryBlock emptyEntry = Bundle ({ entry, {}, entry, entry });

    // The cases hold bare pointers into the blocks above, which must stay alive through the loop.
    // The two cut cases use the intact bytes and only state a smaller size: 2 ends inside the
    // first four-byte count.
    const struct
    {
        const char* what;
        const void* data;
        size_t size;
    } cases[] = {
        { "no bytes", nullptr, 0 },
        { "cut inside a count", whole.getData(), 2 },
        { "cut inside the last entry", whole.getData(), whole.getSize() - 1 },
        { "a count past the end", overlong.getData(), overlong.getSize() },
        { "three entries", threeEntries.getData(), threeEntries.getSize() },
        { "an empty entry", emptyEntry.getData(), emptyEntry.getSize() },
    };
    for (const auto& c : cases)
    {
        const NJFontBundle bundle (c.data, c.size);
        EXPECT_FALSE (bundle.IsValid()) << c.what;
        // A refused bundle can still be asked for a typeface and must answer with null.
        EXPECT_EQ (bundle.GetTypeface (0), nullptr) << c.what;
    }
}
