/*
 * Checks copy, move and swap of patterns, tracks, parts and banks on the raw bytes of a pattern
 * store. Prepare turns an edit into a plan without writing it: the spans it touches and their
 * bytes before and after. Write then puts either set of bytes into the store, so the same plan
 * does the edit and undoes it. The tests fill a store with marker bytes, apply an edit and compare
 * byte ranges with an untouched twin.
 */
#include "VXD/gui/shell/PatternItemTransfer.h"

#include "VXD/formats/PatternStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;
using T = PatternItemTransfer;

namespace
{
constexpr size_t patternBytes = sizeof (Pattern);
constexpr size_t stepBytes = sizeof (PatternStep);

/** A store whose every byte tells where it lies, so a byte copied from elsewhere shows. */
std::unique_ptr<PatternStore> MarkedStore()
{
    auto store = std::make_unique<PatternStore>();
    uint8_t* data = store->GetData();
    // Multiplying scatters the index, and bits 13 to 20 become the byte: 0 gives 0, 1 gives 187, 2
    // gives 119. Values repeat in a store this large, so the tests compare whole runs of bytes.
    // The same formula makes every store from here identical.
    for (size_t i = 0; i < PatternStore::byteCount; ++i)
        data[i] = (uint8_t) ((i * 2654435761u) >> 13);
    return store;
}

std::vector<uint8_t> Bytes (const uint8_t* data, size_t offset, size_t count) { return { data + offset, data + offset + count }; }

// A bank holds 16 patterns in a row, so bank 1, pattern 2 is the 18th pattern counted from 0.
size_t PatternAt (int bank, int pattern) { return (size_t) (bank * 16 + pattern) * patternBytes; }
// The 5 skipped bytes are the pattern's header, which lies before its first track.
size_t TrackAt (int bank, int pattern, int track) { return PatternAt (bank, pattern) + 5 + (size_t) track * Pattern::trackBytes; }
// Steps lie one after another within a track, so a part of 16 steps is one unbroken run there, but
// not across tracks.
size_t StepAt (int bank, int pattern, int track, int step) { return TrackAt (bank, pattern, track) + (size_t) step * stepBytes; }

// Takes its bytes from InitPattern, so the tests follow whatever the store counts as empty and do
// not assume zeros.
std::vector<uint8_t> EmptyPattern()
{
    auto p = std::make_unique<Pattern>();
    PatternStore::InitPattern (*p);
    const auto* b = reinterpret_cast<const uint8_t*> (p.get());
    return { b, b + patternBytes };
}

void Apply (PatternStore& store, int operation, int kind, int first, int second, int bank, int pattern)
{
    const T::Plan plan = T::Prepare (operation, kind, first, second, bank, pattern, store.GetData());
    // A failed assertion leaves this helper before the write, but the calling test carries on with
    // an unchanged store.
    ASSERT_FALSE (plan.IsEmpty());
    T::Write (store.GetData(), plan.spans, plan.after);
}
} // namespace

TEST (PatternItemTransferTest, ACopyOfPatternsMakesTheSecondAByteCopyOfTheFirstInTheCurrentBank)
{
    auto store = MarkedStore();
    auto before = MarkedStore();
    Apply (*store, T::copy, T::patterns, 0, 2, 1, 0);
    EXPECT_EQ (Bytes (store->GetData(), PatternAt (1, 2), patternBytes), Bytes (before->GetData(), PatternAt (1, 0), patternBytes));
    // Nothing else moved: the source, its neighbours and the other banks.
    EXPECT_EQ (std::memcmp (store->GetData(), before->GetData(), PatternAt (1, 2)), 0);
    // From the pattern after the target to the end of the store. With the comparison above, every
    // byte but the target's is checked.
    EXPECT_EQ (std::memcmp (store->GetData() + PatternAt (1, 3), before->GetData() + PatternAt (1, 3), PatternStore::byteCount - PatternAt (1, 3)), 0);
}

TEST (PatternItemTransferTest, AMoveOfTracksLeavesTheFirstTrackEmptyAndTheSecondWithItsSteps)
{
    auto store = MarkedStore();
    auto before = MarkedStore();
    Apply (*store, T::move, T::sequencerTracks, 3, 4, 2, 7);
    EXPECT_EQ (Bytes (store->GetData(), TrackAt (2, 7, 4), Pattern::trackBytes), Bytes (before->GetData(), TrackAt (2, 7, 3), Pattern::trackBytes));
    const std::vector<uint8_t> empty = EmptyPattern();
    // Offset 5 is the first track of a fresh pattern; the moved track's old place must look like
    // it.
    EXPECT_EQ (Bytes (store->GetData(), TrackAt (2, 7, 3), Pattern::trackBytes), Bytes (empty.data(), 5, Pattern::trackBytes));
    // The pattern's header and its other tracks are as they were.
    EXPECT_EQ (Bytes (store->GetData(), PatternAt (2, 7), 5 + 3 * Pattern::trackBytes),
               Bytes (before->GetData(), PatternAt (2, 7), 5 + 3 * Pattern::trackBytes));
    // Tracks 5 to 15, the 11 behind the target.
    EXPECT_EQ (Bytes (store->GetData(), TrackAt (2, 7, 5), 11 * Pattern::trackBytes), Bytes (before->GetData(), TrackAt (2, 7, 5), 11 * Pattern::trackBytes));
}

TEST (PatternItemTransferTest, ASwapOfPartsExchangesTheFirstSixteenStepsWithTheNextOfEveryTrack)
{
    auto store = MarkedStore();
    auto before = MarkedStore();
    Apply (*store, T::swap, T::sequencerParts, 0, 1, 0, 5);
    // Parts are 16 steps long, so parts 0 and 1 begin at steps 0 and 16 of each track.
    const size_t part = 16 * stepBytes;
    for (int t = 0; t < 16; ++t)
    {
        EXPECT_EQ (Bytes (store->GetData(), StepAt (0, 5, t, 0), part), Bytes (before->GetData(), StepAt (0, 5, t, 16), part)) << t;
        EXPECT_EQ (Bytes (store->GetData(), StepAt (0, 5, t, 16), part), Bytes (before->GetData(), StepAt (0, 5, t, 0), part)) << t;
        // The other two parts, steps 32 to 63, must stay where they are.
        EXPECT_EQ (Bytes (store->GetData(), StepAt (0, 5, t, 32), 2 * part), Bytes (before->GetData(), StepAt (0, 5, t, 32), 2 * part)) << t;
    }
}

TEST (PatternItemTransferTest, BanksSwapWholeAndAMovedPatternLeavesAFreshOne)
{
    auto store = MarkedStore();
    auto before = MarkedStore();
    Apply (*store, T::swap, T::banks, 0, 3, 0, 0);
    EXPECT_EQ (Bytes (store->GetData(), PatternAt (0, 0), PatternStore::bankBytes), Bytes (before->GetData(), PatternAt (3, 0), PatternStore::bankBytes));
    EXPECT_EQ (Bytes (store->GetData(), PatternAt (3, 0), PatternStore::bankBytes), Bytes (before->GetData(), PatternAt (0, 0), PatternStore::bankBytes));
    // These 65 bytes belong to no bank, so a swap of banks must leave them alone.
    EXPECT_EQ (Bytes (store->GetData(), PatternStore::songChainOffset, 65), Bytes (before->GetData(), PatternStore::songChainOffset, 65));

    // Bank 2 took no part in the swap above, so the untouched twin still gives its right contents.
    Apply (*store, T::move, T::patternsOfView, 15, 0, 2, 0);
    // The move goes backwards, from pattern 15 to pattern 0, so the source lies behind the target.
    EXPECT_EQ (Bytes (store->GetData(), PatternAt (2, 0), patternBytes), Bytes (before->GetData(), PatternAt (2, 15), patternBytes));
    EXPECT_EQ (Bytes (store->GetData(), PatternAt (2, 15), patternBytes), EmptyPattern());
}

TEST (PatternItemTransferTest, EachPatternTouchedIsWrittenInOneCopyAndTheBeforeBytesUndoIt)
{
    auto store = MarkedStore();
    auto before = MarkedStore();
    struct Case
    {
        int operation, kind, first, second;
        size_t spans;
    };
    // Tracks and parts lie in the current pattern: one span. Two patterns or banks: one each.
    const Case cases[] = { { T::swap, T::sequencerParts, 2, 3, 1 }, { T::move, T::sequencerTracks, 0, 15, 1 },
                           { T::copy, T::sequencerTracks, 9, 2, 1 }, { T::swap, T::patterns, 1, 9, 2 },
                           { T::copy, T::patterns, 1, 9, 1 },        { T::move, T::banks, 2, 1, 2 } };
    for (const Case& c : cases)
    {
        // The plan takes its bytes from the store as it is now, so it has to be made before the
        // write it is meant to undo.
        const T::Plan plan = T::Prepare (c.operation, c.kind, c.first, c.second, 3, 4, store->GetData());
        ASSERT_EQ (plan.spans.size(), c.spans) << c.operation << " " << c.kind;
        T::Write (store->GetData(), plan.spans, plan.after);
        // Writing the before bytes to the same spans restores the store, so the next case starts
        // from the marker bytes again.
        T::Write (store->GetData(), plan.spans, plan.before);
        ASSERT_EQ (std::memcmp (store->GetData(), before->GetData(), PatternStore::byteCount), 0) << c.operation << " " << c.kind;
    }
}

TEST (PatternItemTransferTest, ItemsOutsideTheStoreAndEditsOfNothingMakeNoPlan)
{
    auto store = MarkedStore();
    struct Case
    {
        int operation, kind, first, second, bank, pattern;
    };
    // Most rows break one limit: an item, bank or pattern outside its range. The others swap an
    // item with itself, name a kind that gets no plan here, or use an operation number, 0 or 4,
    // that is not an edit.
    const Case cases[] = {
        { T::copy, T::patterns, 0, 16, 0, 0 },   { T::copy, T::patterns, -1, 2, 0, 0 }, { T::copy, T::banks, 1, 4, 0, 0 },
        { T::copy, T::sequencerParts, 0, 4, 0, 0 }, { T::copy, T::sequencerTracks, 0, 1 << 20, 0, 0 },
        { T::copy, T::patterns, 0, 1, 4, 0 },    { T::copy, T::sequencerTracks, 0, 1, 0, 16 }, { T::swap, T::patterns, 3, 3, 0, 0 },
        { T::copy, T::insertEffects, 0, 1, 0, 0 }, { T::copy, T::instruments, 0, 1, 0, 0 }, { 0, T::patterns, 0, 1, 0, 0 },
        { 4, T::patterns, 0, 1, 0, 0 },
    };
    // Prepare gets a real store, so an empty plan comes from the arguments and not from missing
    // data.
    for (const Case& c : cases)
        EXPECT_TRUE (T::Prepare (c.operation, c.kind, c.first, c.second, c.bank, c.pattern, store->GetData()).IsEmpty())
            << c.operation << " " << c.kind << " " << c.first << " " << c.second << " " << c.bank << " " << c.pattern;
}
