/*
 * Checks the pattern store on two levels: the raw byte image, where hand-written offsets have to
 * match what the typed setters write, and the operations that reset or inspect patterns, tracks
 * and banks. The offsets are spelled out as numbers instead of being taken from the structs, so a
 * layout change fails here rather than silently moving data under code that reads raw bytes. The
 * layout test edits through the reader, the others work on the store directly. The clear tests
 * first dirty a pattern with its changed flag at 0, so a flag of 1 afterwards comes from the clear
 * itself.
 */
#include "PatternFixtures.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include <gtest/gtest.h>

#include <memory>

using namespace NORVELL_VEXEL;
using PatternFixtures::GetFloat;

namespace
{
// The strides other modules (kernel, MIDI exporter, copy and swap) use on the raw image.
size_t StepOffset (int bank, int pattern, int track, int step)
{
    // A step takes 12 + 36 lanes * 4 sub-steps * 4 bytes = 588 bytes, a track 64 * 588 = 37632,
    // and a pattern 5 header bytes + 16 * 37632 = 602117. Bank 1, pattern 2 is therefore pattern
    // 18 of the image and starts at 18 * 602117 = 10838106.
    return (size_t) (bank * 16 + pattern) * 602117 + 5 + (size_t) track * 37632 + (size_t) step * 588;
}

// Compares raw bytes, lane mask and lane values included, so a single leftover byte is enough to
// fail a step.
bool IsDefaultStep (const uint8_t* at)
{
    // Built once on the first call, since the fresh-store test compares 4 * 16 * 16 * 64 = 65536
    // steps against it.
    static const PatternStep reference = []
    {
        PatternStep step;
        step.Reset();
        return step;
    }();
    return std::memcmp (at, &reference, sizeof (PatternStep)) == 0;
}
} // namespace

TEST (PatternStore, FieldsLieAtTheirFixedOffsetsInTheImage)
{
    auto reader = std::make_unique<VXDPatternRecallInfoReader>();
    const uint8_t* data = reader->GetData();

    struct Where { uint8_t bank, pattern, track, step, subStep; };
    // The places run from the first step of the image to the very last, so a wrong stride at any
    // level displaces at least one of them.
    const Where places[] = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 1, 1 }, { 1, 2, 3, 4, 2 }, { 2, 5, 15, 63, 3 }, { 3, 15, 15, 63, 3 } };
    uint8_t value = 1;
    for (const auto& w : places)
    {
        ++value;
        // The step setters take the step before the track, while SetLaneValue takes the track
        // before the step. Both are plain integers, so a swap compiles without complaint.
        reader->SetStepVelocity (w.bank, w.pattern, w.step, w.track, value);
        reader->SetStepAccent (w.bank, w.pattern, w.step, w.track, (uint8_t) (value + 1));
        reader->SetStepShift (w.bank, w.pattern, w.step, w.track, (uint8_t) (value + 2));
        reader->SetStepRepeat (w.bank, w.pattern, w.step, w.track, 7);
        reader->SetLaneValue (35, w.bank, w.pattern, w.track, w.step, w.subStep, 0.75f);
        reader->SetPatternLength (w.bank, w.pattern, 33);
        reader->SetPatternResolution (w.bank, w.pattern, 9);
        reader->SetTimeSignature (w.bank, w.pattern, 7, 8);

        const uint8_t* step = data + StepOffset (w.bank, w.pattern, w.track, w.step);
        EXPECT_EQ (step[0], value);
        EXPECT_EQ (step[1], value + 1);
        EXPECT_EQ (step[2], value + 2);
        EXPECT_EQ (step[3], 7);
        // The 64-bit mask starts at byte 4 of the step, and bit 35 is bit 35 - 32 = 3 of its
        // second word. It is copied out because steps start at offsets such as 5, which are not
        // aligned for a direct 32-bit read.
        uint32_t maskLow, maskHigh;
        std::memcpy (&maskLow, step + 4, 4);
        std::memcpy (&maskHigh, step + 8, 4);
        EXPECT_EQ (maskLow, 0u) << "lane 35 lives in the high word of the mask";
        EXPECT_EQ (maskHigh, 1u << 3);
        // Lane 35 begins at 12 + 560 = 572. With sub-step 3 the float lies at 584 and ends exactly
        // on the step's 588th byte.
        EXPECT_EQ (GetFloat (step + 12 + 16 * 35 + 4 * w.subStep), 0.75f);

        const uint8_t* header = data + (size_t) w.bank * 9633872 + (size_t) w.pattern * 602117;
        EXPECT_EQ (header[0], 9);
        EXPECT_EQ (header[1], 33);
        EXPECT_EQ (header[2], 7);
        EXPECT_EQ (header[3], 8);
        EXPECT_EQ (header[4], 1);
    }

    reader->SetSongChainEntry (63, 0xFF);
    reader->SetSongChainLength (12);
    // Four banks of 9633872 bytes end at 38535488; the 64 chain entries and then the length byte
    // follow without a gap.
    EXPECT_EQ (data[38535488 + 63], 0xFF);
    EXPECT_EQ (data[38535488 + 64], 12);
    EXPECT_EQ (38535488 + 65, (int) PatternStore::byteCount);
}

TEST (PatternStore, AFreshStoreHoldsTheDefaultsEverywhere)
{
    PatternStore store;
    const uint8_t* data = store.GetData();
    for (int bank = 0; bank < 4; ++bank)
    {
        for (int pattern = 0; pattern < 16; ++pattern)
        {
            const uint8_t* header = data + (size_t) (bank * 16 + pattern) * 602117;
            ASSERT_EQ (header[0], 5);
            ASSERT_EQ (header[1], 16);
            ASSERT_EQ (header[2], 4);
            ASSERT_EQ (header[3], 4);
            ASSERT_EQ (header[4], 1) << "every pattern starts changed";
            for (int track = 0; track < 16; ++track)
                for (int step = 0; step < 64; ++step)
                    ASSERT_TRUE (IsDefaultStep (data + StepOffset (bank, pattern, track, step)))
                        << bank << "/" << pattern << "/" << track << "/" << step;
        }
    }
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (data[38535488 + i], i);
    EXPECT_EQ (data[38535488 + 64], 64);
    // The changed flag is set in each pattern at this point, so it has no say in emptiness.
    EXPECT_TRUE (store.IsEmpty());
}

TEST (PatternStore, ClearsResetStepsAndHeadersAsAsked)
{
    PatternStore store;
    const auto dirty = [&store] (int bank, int pattern)
    {
        Pattern& p = store.GetPattern (bank, pattern);
        p.header = { 9, 40, 3, 8, 0 };
        // Two different tracks are dirtied so that clearing one of them can be told from clearing
        // both.
        p.steps[4][20].velocity = 100;
        p.steps[15][63].SetValue (2, 1, 0.5f);
    };
    const auto stepsDefault = [&store] (int bank, int pattern)
    {
        const Pattern& p = store.GetPattern (bank, pattern);
        return IsDefaultStep (reinterpret_cast<const uint8_t*> (&p.steps[4][20]))
               && IsDefaultStep (reinterpret_cast<const uint8_t*> (&p.steps[15][63]));
    };
    const auto headerIs = [&store] (int bank, int pattern, PatternHeader expected)
    {
        return std::memcmp (&store.GetPattern (bank, pattern).header, &expected, sizeof (expected)) == 0;
    };

    dirty (1, 3);
    PatternStore::ClearPattern (store.GetPattern (1, 3), false);
    EXPECT_TRUE (stepsDefault (1, 3));
    EXPECT_TRUE (headerIs (1, 3, { 9, 40, 3, 8, 1 })) << "the header stays, the pattern is marked changed";

    dirty (1, 3);
    PatternStore::ClearPattern (store.GetPattern (1, 3), true);
    EXPECT_TRUE (stepsDefault (1, 3));
    EXPECT_TRUE (headerIs (1, 3, { 5, 16, 4, 4, 1 }));

    dirty (2, 7);
    PatternStore::ClearTrack (store.GetPattern (2, 7), 4);
    EXPECT_EQ (store.GetPattern (2, 7).header.changed, 0) << "a bare track clear does not mark";
    EXPECT_EQ (store.GetPattern (2, 7).steps[4][20].velocity, 0);
    EXPECT_EQ (store.GetPattern (2, 7).steps[15][63].GetValue (2, 1), 0.5f) << "other tracks stay";
    // Unlike ClearTrack, this call also marks the pattern. Track 4 is already clean, so both
    // dirtied steps are now back at their defaults.
    PatternStore::ClearTrackSteps (store.GetPattern (2, 7), 15);
    EXPECT_TRUE (stepsDefault (2, 7));
    EXPECT_EQ (store.GetPattern (2, 7).header.changed, 1);

    dirty (3, 0);
    dirty (3, 15);
    // This is pattern 47 of the image, directly in front of bank 3 at 48, and would expose a clear
    // that starts too early.
    dirty (2, 15);
    store.ClearBank (3, true);
    EXPECT_TRUE (stepsDefault (3, 0) && stepsDefault (3, 15));
    EXPECT_TRUE (headerIs (3, 15, { 5, 16, 4, 4, 1 }));
    EXPECT_FALSE (stepsDefault (2, 15)) << "only the named bank is cleared";

    store.ClearPatternChanged (2, 15);
    EXPECT_EQ (store.GetPattern (2, 15).header.changed, 0);

    // The store still carries the dirty steps of 2/15 and the edited header of 2/7, so Clear has
    // those to undo besides the song chain.
    const size_t fresh = PatternFixtures::Fingerprint (PatternStore());
    store.GetSongChain().entries[5] = 0xFF;
    store.GetSongChain().length = 3;
    store.Clear();
    EXPECT_EQ (PatternFixtures::Fingerprint (store), fresh) << "Clear gives back the all-default image";
}

TEST (PatternStore, InitPatternMakesADefaultCopyBufferOutOfAnyBytes)
{
    auto buffer = std::make_unique<Pattern>();
    // With garbage in each byte, the comparison passes only if InitPattern writes the whole
    // pattern, header and changed flag included, without relying on earlier content.
    std::memset (buffer.get(), 0xAB, sizeof (Pattern));
    PatternStore::InitPattern (*buffer);

    PatternStore store;
    EXPECT_EQ (std::memcmp (buffer.get(), &store.GetPattern (0, 0), sizeof (Pattern)), 0);
}

TEST (PatternStore, EmptinessStopsAtTheFirstTrigOrAccent)
{
    PatternStore store;
    // The last step of the image: the searches have to run to their very end before they meet the
    // accent.
    store.GetStep (3, 15, 15, 63).accent = 1;

    EXPECT_FALSE (store.IsEmpty());
    EXPECT_FALSE (store.IsBankEmpty (3));
    EXPECT_TRUE (store.IsBankEmpty (2));
    EXPECT_FALSE (PatternStore::IsPatternEmpty (store.GetPattern (3, 15)));
    EXPECT_TRUE (PatternStore::IsPatternEmpty (store.GetPattern (3, 14)));
    EXPECT_FALSE (PatternStore::IsTrackEmpty (store.GetPattern (3, 15), 15));
    EXPECT_TRUE (PatternStore::IsTrackEmpty (store.GetPattern (3, 15), 14));

    store.GetStep (3, 15, 15, 63).accent = 0;
    // A lane value, its mask bit and a repeat remain on the first step, and none of the three
    // counts as content.
    store.GetStep (0, 0, 0, 0).SetValue (0, 0, 0.5f);
    store.GetStep (0, 0, 0, 0).SetLaneMask (1);
    store.GetStep (0, 0, 0, 0).repeat = 5;
    EXPECT_TRUE (store.IsEmpty()) << "automation alone leaves the store empty";
}
