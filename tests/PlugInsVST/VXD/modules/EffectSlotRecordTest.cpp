/*
 * Checks the 40-word record of an effect slot: ten header words, then a 30-word area that holds
 * the default record of the chosen effect. Init builds the plain container,
 * InitEffectRecordForType adds the words and the mix that a newly picked kind starts with, and
 * ApplyEffectTypeExtraDefaults writes a few more into an existing record. The buffers are filled
 * with a sentinel first, so that a word left unwritten, or written in a refused call, can be seen.
 * Later expectations are built from Container, whose layout the first tests pin down.
 */
#include "VXD/modules/EffectSlotRecord.h"

#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/ModuleRecordDefaults.h"

#include <gtest/gtest.h>

#include <vector>

using namespace NORVELL_VEXEL;
namespace K = ModuleKinds;

namespace
{
// Not 0, because zeros are a large part of a correct record and would hide a word that was never
// written.
constexpr int16_t sentinel = 0x5a5a;

// There is no range check: first + count must not pass the end of words.
std::vector<int16_t> Slice (const std::vector<int16_t>& words, int first, int count)
{
    return std::vector<int16_t> (words.begin() + first, words.begin() + first + count);
}

// Starts from stale words, so Init has to write all 40 itself for the comparisons to hold.
std::vector<int16_t> Container (int number, int effectKind, int level)
{
    std::vector<int16_t> record (EffectSlotRecord::lengthWords, sentinel);
    EXPECT_TRUE (EffectSlotRecord::Init (record, number, effectKind, level));
    return record;
}

// Words 0 and 1 each pack two bytes, version over level and kind over number, so level and number
// must stay within 0 to 255; word 2 is the length in words.
void ExpectContainerWords (const std::vector<int16_t>& record, int number, int level)
{
    EXPECT_EQ (Slice (record, 0, 10),
               (std::vector<int16_t> { (int16_t) (ModuleKindTable::GetVersion (K::effect) * 256 + level),
                                       (int16_t) (K::effect * 256 + number), 40, 1, 0, 0, 0, 0, -1, 0 }));
}
} // namespace

TEST (EffectSlotRecord, DelayContainerHoldsTheDelayDefaultAtTheNestingLevel)
{
    const auto record = Container (1, K::delay, 2);
    ExpectContainerWords (record, 1, 2);
    EXPECT_EQ (record[EffectSlotRecord::bypassWord], 0);
    EXPECT_EQ (record[EffectSlotRecord::mixWord], 0);

    std::vector<int16_t> delay (21);
    ASSERT_EQ (ModuleRecordDefaults::Write (K::delay, 1, 3, delay), 21);
    // The delay record has 21 words, 10 to 30, which leaves words 31 to 39 zero. Its level is 3
    // although the container is at level 2.
    EXPECT_EQ (Slice (record, 10, 21), delay);
    EXPECT_EQ (record[10], 259) << "version 1, level 3";
    EXPECT_EQ (record[11], 28 * 256 + 1) << "the nested kind sits in the high byte of word 11";
    EXPECT_EQ (Slice (record, 31, 9), std::vector<int16_t> (9, 0));
}

TEST (EffectSlotRecord, EveryEffectKindWithANestedDefault)
{
    const int kinds[] { K::reverb2, K::bypass, K::bitCrusher, K::chorus, K::delay, K::reverb, K::plateReverb,
                        K::distortion, K::paramEq, K::analogDualPhaser, K::compressor, K::mdaDegrade, K::mdaFlanger,
                        K::mdaRoundPanner, K::mdaSubBass, K::mdaLimiter, K::kestrelModularChorus, K::mdaDubDelay,
                        K::mdaDetune, K::mdaLeslie, K::vocalFilter, K::paramEq10 };
    for (int kind : kinds)
    {
        SCOPED_TRACE (GetModuleKindName (kind));
        EXPECT_TRUE (EffectSlotRecord::HasNestedDefault (kind));
        const auto record = Container (0, kind, 1);
        ExpectContainerWords (record, 0, 1);

        const int nestedWords = ModuleRecordDefaults::GetRecordWords (kind);
        std::vector<int16_t> nested ((size_t) nestedWords);
        // The nested level is the same constant whatever the container's level: here that is 1, in
        // the delay test 2.
        ASSERT_EQ (ModuleRecordDefaults::Write (kind, 0, EffectSlotRecord::nestedLevel, nested), nestedWords);
        EXPECT_EQ (Slice (record, 10, nestedWords), nested);
        // The rest of the area must be zero. For the 30-word phaser the count is 0 and the slice
        // is empty; a longer record would make it negative.
        EXPECT_EQ (Slice (record, 10 + nestedWords, 30 - nestedWords), std::vector<int16_t> ((size_t) (30 - nestedWords), 0));
    }

    // The phaser's record fills the nested area to the last word.
    const auto phaser = Container (0, K::analogDualPhaser, 1);
    EXPECT_EQ (ModuleRecordHeader::GetLength (phaser.data() + 10), 30);
    EXPECT_EQ (phaser[39], 0) << "its last word, pad";
    EXPECT_EQ (phaser[37], 16256) << "its stereo word";
}

TEST (EffectSlotRecord, OtherKindsLeaveTheNestedAreaZero)
{
    // Stale words in the buffer must not survive as a nested record. Kind 93
    // is an effect with knobs but no stored record.
    for (int kind : { 93, K::vca, K::mixer20, K::beatRepeater, K::effect, -1, 500 })
    {
        SCOPED_TRACE (kind);
        EXPECT_FALSE (EffectSlotRecord::HasNestedDefault (kind));
        // Init succeeds even for the kinds -1 and 500: the container is complete and only its
        // nested area stays empty.
        const auto record = Container (2, kind, 2);
        ExpectContainerWords (record, 2, 2);
        EXPECT_EQ (Slice (record, 10, 30), std::vector<int16_t> (30, 0));
    }
}

TEST (EffectSlotRecord, RefusedCallsWriteNothing)
{
    struct Case
    {
        const char* what;
        int bufferWords;
        int number;
        int level;
    };
    const Case cases[] {
        { "buffer one word short", 39, 0, 1 },
        { "empty buffer", 0, 0, 1 },
        { "number past the header byte", 40, 256, 1 },
        { "negative number", 40, -1, 1 },
        { "negative level", 40, 0, -1 },
        { "level past its byte", 40, 0, 256 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        // One word more than the span covers, so a write just past the end would also be seen, and
        // data() points at storage when the span is empty.
        std::vector<int16_t> buffer ((size_t) c.bufferWords + 1, sentinel);
        EXPECT_FALSE (EffectSlotRecord::Init (std::span<int16_t> (buffer.data(), (size_t) c.bufferWords), c.number,
                                              K::delay, c.level));
        EXPECT_EQ (buffer, std::vector<int16_t> ((size_t) c.bufferWords + 1, sentinel));
    }

    // A longer buffer keeps its words behind the container.
    std::vector<int16_t> longer (41, sentinel);
    ASSERT_TRUE (EffectSlotRecord::Init (longer, 0, K::chorus, 1));
    EXPECT_EQ (longer[40], sentinel);
}

TEST (EffectSlotRecord, AKindPickedForASlotStartsWithItsDefaultsAndMix)
{
    // The container at the slot's level, the kind's extra words, then the mix.
    struct Case
    {
        int kind;
        int channel;
        // Columns count from the start of the container, so 13 is word 3 of the nested record.
        std::vector<std::pair<int, int16_t>> words;
        int16_t mix;
    };
    // Knob values are fractions of 16256 cut to whole numbers: 0.3 gives 4876, 0.5 gives 8128, 0.6
    // gives 9753.
    const Case cases[] {
        { K::reverb2, 16, {}, (int16_t) (int) (0.3f * 16256) },
        { K::delay, 2, {}, (int16_t) (int) (0.3f * 16256) },
        { K::plateReverb, 18, {}, (int16_t) (int) (0.3f * 16256) },
        { K::chorus, 0, {}, 8128 },
        { K::analogDualPhaser, 15, {}, 8128 },
        { K::kestrelModularChorus, 17,
          { { 13, 1 }, { 14, 5722 }, { 15, 8128 }, { 16, 1885 }, { 17, 2763 }, { 18, 5722 }, { 19, 16256 } }, 8128 },
        { K::mdaDubDelay, 4,
          { { 13, 16256 }, { 14, 7087 }, { 15, 6502 }, { 16, 8128 }, { 17, 1625 }, { 18, 6047 }, { 19, 16256 } }, 8128 },
        { K::mdaDetune, 18, { { 13, 7380 }, { 14, 16256 }, { 15, 8128 }, { 16, 8128 } }, 16256 },
        { K::mdaLeslie, 1,
          { { 13, 1 }, { 14, 8128 }, { 15, 8128 }, { 16, 9753 }, { 17, 11379 }, { 18, 9753 }, { 19, 11379 }, { 21, 8128 } },
          16256 },
        { K::vocalFilter, 16,
          { { 20, 8128 }, { 21, 2032 }, { 23, 4064 }, { 24, 4064 }, { 26, 12192 }, { 27, 4064 }, { 29, 4064 }, { 30, 12192 },
            { 32, 12192 }, { 33, 12192 } },
          16256 },
        { K::paramEq10, 18, { { 13, 16256 } }, 16256 },
        // A limiter starts where its module starts (threshold 0.6, gain 0.6, attack 0.15,
        // release 0.5, knee 0.4), not at the all-zero words that cut the mix by 40 dB.
        { K::mdaLimiter, 18, { { 17, 9753 }, { 18, 9753 }, { 19, 2438 }, { 20, 8128 }, { 21, 6502 } }, 16256 },
        { K::compressor, 9, {}, 16256 },
        { K::bypass, 16, {}, 16256 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.kind);
        // Channels 0 to 15 hold level 1 slots, 16 to 18 level 2 slots.
        const int level = c.channel < 16 ? 1 : 2;
        std::vector<int16_t> record (EffectSlotRecord::lengthWords, sentinel);
        ASSERT_TRUE (InitEffectRecordForType (c.kind, c.channel, 1, record));
        // Built with Init itself, so this test covers only what the call adds on top of the
        // container.
        std::vector<int16_t> expected = Container (1, c.kind, level);
        for (const auto& [column, word] : c.words)
            expected[(size_t) column] = word;
        expected[EffectSlotRecord::mixWord] = c.mix;
        EXPECT_EQ (record, expected);
        EXPECT_EQ (((uint16_t) record[11]) >> 8, c.kind == K::bypass ? K::bypass : c.kind);
    }
}

TEST (EffectSlotRecord, AKindTheSlotDoesNotOfferWritesNothing)
{
    struct Case { int kind; int channel; };
    // A kind can be valid on one channel and refused on another: chorus is accepted on channel 0
    // above but not on 16, reverb2 on 16 but not on 3. Channels -1 and 19 are refused even for
    // delay.
    const Case cases[] { { K::chorus, 16 }, { K::reverb2, 3 }, { K::compressor, 17 }, { K::reverb, 0 }, { K::filter, 18 },
                         { K::delay, 19 }, { K::delay, -1 } };
    for (const Case& c : cases)
    {
        std::vector<int16_t> record (EffectSlotRecord::lengthWords, sentinel);
        EXPECT_FALSE (InitEffectRecordForType (c.kind, c.channel, 0, record)) << c.kind << " on " << c.channel;
        EXPECT_EQ (record, std::vector<int16_t> (EffectSlotRecord::lengthWords, sentinel));
    }
    std::vector<int16_t> tooShort (EffectSlotRecord::lengthWords - 1, sentinel);
    EXPECT_FALSE (InitEffectRecordForType (K::delay, 0, 0, tooShort));
    EXPECT_EQ (tooShort, std::vector<int16_t> (EffectSlotRecord::lengthWords - 1, sentinel));
}

TEST (EffectSlotRecord, PickingAKindAddsItsSecondDefaults)
{
    struct Case { int kind; std::vector<std::pair<int, int16_t>> words; };
    const Case cases[] {
        { K::paramEq, { { 29, 1 }, { 30, 1 }, { 31, 0 }, { 32, 1 } } },
        { K::kestrelModularChorus, { { 14, 5722 }, { 18, 5722 } } },
        { K::chorus, {} },
        { K::mdaLeslie, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.kind);
        // The call works on whatever the record holds, so the sentinels must survive outside the
        // listed columns; an explicit 0, as in column 31, still has to be written.
        std::vector<int16_t> record (EffectSlotRecord::lengthWords, sentinel);
        std::vector<int16_t> expected = record;
        ApplyEffectTypeExtraDefaults (c.kind, record);
        for (const auto& [column, word] : c.words)
            expected[(size_t) column] = word;
        EXPECT_EQ (record, expected);
    }
    std::vector<int16_t> shortRecord (30, sentinel);
    // Column 29 would still fit into 30 words, but it stays untouched as well: here the four words
    // 29 to 32 are left out together.
    ApplyEffectTypeExtraDefaults (K::paramEq, shortRecord);
    EXPECT_EQ (shortRecord, std::vector<int16_t> (30, sentinel)) << "columns past a short record are not written";
}
