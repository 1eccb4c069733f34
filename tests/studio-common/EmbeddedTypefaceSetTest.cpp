/*
 * Checks a typeface set built from the embedded data and sets built from hand-made blocks, in
 * which a four-byte length stands before each blob's bytes.
 */
#include "studio-common/EmbeddedTypefaceSet.h"

#include <gtest/gtest.h>

using namespace NORVELL_STUDIO;

namespace
{
void PutLength (juce::MemoryOutputStream& out, uint32_t length)
{
    out.writeInt ((int) length); // little-endian
}
} // namespace

TEST (EmbeddedTypefaceSetTest, TheEmbeddedSetHoldsFourTypefaces)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    const auto set = EmbeddedTypefaceSet::CreateEmbedded();
    ASSERT_TRUE (set->IsValid());
    for (int blob = 0; blob < EmbeddedTypefaceSet::blobCount; ++blob)
        EXPECT_GT (set->GetBlobSize (blob), 1000u) << blob;
    EXPECT_EQ (set->GetBlobSize (0), set->GetBlobSize (1)) << "0 and 1 are the sans face";
    EXPECT_EQ (set->GetBlobSize (2), set->GetBlobSize (3)) << "2 and 3 the bold one";
    const juce::Typeface::Ptr sans = set->CreateTypeface (EmbeddedTypefaceSet::sansBlob);
    ASSERT_NE (sans, nullptr);
    // JUCE measures a typeface at a height of 1, so this asks for a width of at least half the
    // height.
    EXPECT_GT (sans->getStringWidth ("Vexel"), 0.5f);
    // Any other number reads blob 0.
    const juce::Typeface::Ptr other = set->CreateTypeface (7);
    ASSERT_NE (other, nullptr);
    EXPECT_FLOAT_EQ (other->getStringWidth ("Vexel"), set->CreateTypeface (0)->getStringWidth ("Vexel"));
}

TEST (EmbeddedTypefaceSetTest, ABlockThatEndsEarlyIsRefusedWhole)
{
    juce::MemoryOutputStream block;
    // Three whole blobs of 4 + 4 bytes each, 24 in all; the fourth then claims 100 bytes and has
    // 2.
    for (int i = 0; i < 3; ++i)
    {
        PutLength (block, 4);
        block.write ("abcd", 4);
    }
    PutLength (block, 100); // runs past the end
    block.write ("xy", 2);
    const EmbeddedTypefaceSet broken (block.getData(), block.getDataSize());
    EXPECT_FALSE (broken.IsValid());
    // Blob 1 lies whole in the block, yet is not handed out, as the set is refused.
    EXPECT_EQ (broken.CreateTypeface (1), nullptr);
    const EmbeddedTypefaceSet empty (nullptr, 0);
    EXPECT_FALSE (empty.IsValid());
    // Six bytes hold the first length, 4, and only two of the four bytes it promises.
    const EmbeddedTypefaceSet cut (block.getData(), 6);
    EXPECT_FALSE (cut.IsValid());
}
