/*
 * Checks a view that reads and writes module state as numbered words, and a report that collects a
 * few of those words. Words are counted from the start of a six-word header, so the block's own
 * words begin at 6. The tests write through a view, then look at the storage behind it or read
 * back through another view, and they probe the first index outside each range.
 */
#include "HandlerTestSupport.h"

#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/handlers/ParameterReport.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

TEST (ModuleStateWords, AViewOfAKernelRecordReachesItsBlockAndVersionByteOnly)
{
    // 16 bytes make four words, so the count is 6 + 4 = 10 and the last valid index is 9.
    ModuleInstanceStorage<16> record;  // words 6 to 9
    ModuleStateWords state (record.header);
    EXPECT_EQ (state.GetWordCount(), 10);
    EXPECT_FALSE (state.Has (5));
    EXPECT_TRUE (state.Has (6));
    EXPECT_TRUE (state.Has (9));
    EXPECT_FALSE (state.Has (10));

    state.SetFloat (6, 1.5f);
    state.SetInt (9, -3);
    state.SetInt (10, 77);   // past the block: dropped
    state.SetInt (2, 77);    // a header word: dropped
    state.SetInt (-1, 77);
    EXPECT_FLOAT_EQ (state.GetFloat (6), 1.5f);
    EXPECT_EQ (state.GetInt (9), -3);
    EXPECT_EQ (state.GetInt (10), 0);
    EXPECT_EQ (state.GetInt (2), 0);

    float first = 0;
    std::memcpy (&first, record.dsp, 4);
    EXPECT_FLOAT_EQ (first, 1.5f) << "word 6 is the first word of the DSP block";

    state.SetVersion (3);
    EXPECT_EQ (record.header.clearedByte, 3) << "the version lives in the header's byte 11";
    EXPECT_EQ (state.GetVersion(), 3);
    // Offsets here are bytes from the start of the block. 12 + 4 = 16 just fits, 13 + 4 = 17 does
    // not, and a length of zero does not excuse an offset beyond the end.
    EXPECT_EQ (state.GetBlockBytes (12, 4), record.dsp + 12);
    EXPECT_EQ (state.GetBlockBytes (13, 4), nullptr);
    EXPECT_EQ (state.GetBlockBytes (17, 0), nullptr);
}

TEST (ModuleStateWords, WireImagesAndNestedStates)
{
    vexel_test::StateImage image (20);
    ModuleStateWords outer = image.View();
    EXPECT_EQ (outer.GetWordCount(), 26);
    outer.SetVersion (9);
    EXPECT_EQ (image.bytes[11], 9);

    // A state nested at word 10: its own header is words 10 to 15, its word n is outer word n + 10.
    ModuleStateWords nested = outer.Nested (10);
    // The nested view keeps what is left of the outer one: 26 - 10 = 16 words.
    EXPECT_EQ (nested.GetWordCount(), 16);
    nested.SetInt (6, 42);
    EXPECT_EQ (outer.GetInt (16), 42);
    nested.SetVersion (2);
    EXPECT_EQ (image.bytes[4 * 10 + 11], 2);
    // Nested word 16 would be outer word 26, one past the outer view's last word, 25.
    nested.SetInt (16, 1);
    EXPECT_EQ (outer.GetInt (26), 0) << "the nested view ends with the outer block";

    // Word 5 still lies in the outer header, and from word 21 only five words remain, too few for
    // a nested header.
    EXPECT_TRUE (outer.Nested (5).IsEmpty());
    EXPECT_TRUE (outer.Nested (21).IsEmpty());
    EXPECT_TRUE (ModuleStateWords::OfImage (image.bytes.data(), 10).IsEmpty());
    EXPECT_TRUE (ModuleStateWords::OfImage (nullptr, 100).IsEmpty());
    EXPECT_EQ (ModuleStateWords().GetVersion(), 0);
}

TEST (ParameterReport, ListsUpToFourWordsWithTheirContents)
{
    vexel_test::StateImage image;
    ModuleStateWords state = image.View();
    ParameterReport report;
    // Six words are offered but only the first four, 6 to 9, are kept, so index 3 holds word 9
    // with 90.
    for (int word = 6; word < 12; ++word)
    {
        state.SetInt (word, word * 10);
        report.Add (state, word);
    }
    report.Add (state, 0);
    EXPECT_EQ (report.GetCount(), 4);
    EXPECT_EQ (report.words[3], 9);
    EXPECT_EQ (report.values[3], 90u);

    // Word 7 already sits at index 1, so adding it again refreshes that entry even though the
    // report is full.
    state.SetInt (7, 5);
    report.Add (state, 7);
    EXPECT_EQ (report.GetCount(), 4) << "a word listed twice appears once, with its new contents";
    EXPECT_EQ (report.values[1], 5u);
    EXPECT_TRUE (report.Lists (8));
    EXPECT_FALSE (report.Lists (10));
}
