/*
 * Checks how the pattern store is written to and read from its stored stream in every version,
 * through the reader that owns the store. Streams come either from the writer, which produces
 * version 7, or from StoredStreamBuilder, which lays out older and newer versions by itself. A
 * call takes a position that moves on by the bytes consumed, or stays put when the call is
 * refused. Reading clamps header, repeat and chain bytes, but lane values are checked only if a
 * validation table is passed or ValidateTrackSteps is called afterwards.
 */
#include "PatternFixtures.h"
#include "VXD/formats/PatternStreamLayout.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;
using PatternFixtures::Fingerprint;
using PatternFixtures::GetFloat;
using PatternFixtures::PutFloat;
using PatternFixtures::StoredStreamBuilder;

namespace
{
// Written out as numbers so that they don't follow a mistake in the layout code. A pattern is 4 +
// 1024 x 588 = 602116 bytes, and 64 of them plus the 65-byte chain make 38535489.
constexpr size_t version7Bytes = 38535489;
constexpr size_t storedPatternBytes = 602116;
constexpr size_t storedChainOffset = 64 * storedPatternBytes;

// Steps are stored track by track behind the 4-byte header. Pattern 37, track 3, step 7 is record
// 3 x 64 + 7 = 199 of its pattern, so it starts at 37 x 602116 + 4 + 199 x 588 = 22395308.
size_t StoredStepOffset (int patternIndex, int track, int step)
{
    return (size_t) patternIndex * storedPatternBytes + 4 + (size_t) (track * 64 + step) * 588;
}

// The changed flag exists only in memory and is set again by every read. Images can be compared
// byte for byte only after it has been cleared on both sides.
void ClearAllChangedFlags (PatternStore& store)
{
    for (int bank = 0; bank < 4; ++bank)
        for (int pattern = 0; pattern < 16; ++pattern)
            store.ClearPatternChanged (bank, pattern);
}

class PatternStreamTest : public ::testing::Test
{
protected:
    /** The writer's output for the reader's current content. */
    std::vector<uint8_t> Written()
    {
        // The buffer has exactly the stored size, so the writer must fill it to the last byte
        // without needing more.
        std::vector<uint8_t> buffer (version7Bytes);
        size_t position = 0;
        EXPECT_TRUE (reader->WritePatternStore (buffer, position));
        EXPECT_EQ (position, version7Bytes);
        return buffer;
    }

    // Expects the whole span to be consumed, so pass exactly one store without trailing bytes. On
    // refusal the position must still be 0.
    bool Read (uint8_t version, std::span<const uint8_t> bytes)
    {
        size_t position = 0;
        const bool ok = reader->ReadPatternStore (version, bytes, position);
        EXPECT_EQ (position, ok ? bytes.size() : 0u);
        return ok;
    }

    PatternStore& Store() { return reader->GetPatternStore(); }

    // Held on the heap because the store inside is about 38 MB, too large for a usual stack.
    std::unique_ptr<VXDPatternRecallInfoReader> reader = std::make_unique<VXDPatternRecallInfoReader>();
};
} // namespace

TEST_F (PatternStreamTest, StoredSizeOfEveryVersion)
{
    struct Case { uint8_t version; size_t bytes; };
    const Case cases[] = {
        { 0, 9961665 }, { 3, 9961665 },  // 64 x (2 + 1024 x 152) + 65
        { 4, 13107393 },                 // 64 x (2 + 1024 x 200) + 65
        { 5, 13107521 }, { 6, 13107521 }, // 64 x (4 + 1024 x 200) + 65
        { 7, version7Bytes },
        { 8, 321 }, { 255, 321 },        // headers and chain only
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (PatternStreamLayout::StoreBytes (c.version), c.bytes) << int (c.version);

        // Skipping consumes exactly that and refuses a buffer one byte short.
        std::vector<uint8_t> bytes (c.bytes + 3);
        // With 3 leading bytes the store just fits from position 3. Starting at 4 leaves one byte
        // too few, and the position must not move.
        size_t position = 3;
        EXPECT_TRUE (reader->SkipPatternStore (c.version, bytes, position));
        EXPECT_EQ (position, c.bytes + 3);
        position = 4;
        EXPECT_FALSE (reader->SkipPatternStore (c.version, bytes, position));
        EXPECT_EQ (position, 4u);
    }
}

TEST_F (PatternStreamTest, DefaultStoreRoundTripsThroughTheVersion7Stream)
{
    // Content in the corners of the image, then every changed flag cleared.
    reader->SetStepTrig (0, 0, 0, 0, 127, 3);
    // The setters differ in order: lane calls take lane, bank, pattern, track, step, sub-step,
    // whereas the step calls take the step before the track. The repeat below is for step 7 of
    // track 3.
    reader->SetLaneValue (35, 3, 15, 15, 63, 3, 0.5f);
    reader->SetStepRepeat (2, 5, 7, 3, 9);
    reader->SetTimeSignature (2, 5, 7, 8);
    reader->SetSongChainEntry (0, 0xFF);
    reader->SetSongChainLength (17);
    ClearAllChangedFlags (Store());

    const auto stream = Written();
    EXPECT_EQ (stream[StoredStepOffset (0, 0, 0)], 127);
    EXPECT_EQ (stream[StoredStepOffset (0, 0, 0) + 2], 3);
    EXPECT_EQ (stream[StoredStepOffset (37, 3, 7) + 3], 9);
    EXPECT_EQ (stream[37 * storedPatternBytes + 2], 7) << "numerator";
    EXPECT_EQ (stream[37 * storedPatternBytes + 3], 8) << "denominator";
    EXPECT_EQ (stream[38 * storedPatternBytes], 5) << "the next pattern starts right after, without a changed flag";
    // Within the record come 4 bytes and the 8-byte mask, then 16 bytes per lane. Lane 35,
    // sub-step 3 is at 12 + 560 + 12 = 584, the last float of the 588 bytes.
    EXPECT_EQ (GetFloat (&stream[StoredStepOffset (63, 15, 63) + 12 + 16 * 35 + 12]), 0.5f);
    EXPECT_EQ (stream[storedChainOffset], 0xFF);
    EXPECT_EQ (stream[storedChainOffset + 64], 17);

    auto other = std::make_unique<VXDPatternRecallInfoReader>();
    size_t position = 0;
    ASSERT_TRUE (other->ReadPatternStore (7, stream, position));
    EXPECT_EQ (position, version7Bytes);

    for (int bank = 0; bank < 4; ++bank)
        for (int pattern = 0; pattern < 16; ++pattern)
            ASSERT_EQ (other->GetPatternStore().GetPattern (bank, pattern).header.changed, 1) << "a read pattern is marked changed";
    // The read has just marked every pattern as changed, while the source has its flags cleared.
    // Without this call the comparison would fail on the flags alone.
    ClearAllChangedFlags (other->GetPatternStore());
    EXPECT_EQ (std::memcmp (other->GetData(), reader->GetData(), PatternStore::byteCount), 0);
}

TEST_F (PatternStreamTest, StoredBytesOutOfRangeAreBroughtIntoRangeOnRead)
{
    const int pattern = 37; // bank 2, pattern 5
    const size_t header = (size_t) pattern * storedPatternBytes;
    const size_t step = StoredStepOffset (pattern, 3, 7);
    enum Field { resolution, length, numerator, denominator, repeat, chainEntry, chainLength };
    struct Case { Field field; size_t offset; uint8_t stored; uint8_t expected; };
    // Most bytes go to the nearest bound, such as length 65 to 64 or repeat 10 to 9. The chain
    // differs: an entry from 64 up becomes 0xFF, and a length above 64 becomes 0, not 64. The
    // signature bytes have only their lower bound of 1 tested.
    const Case cases[] = {
        { length, header + 1, 0, 1 }, { length, header + 1, 65, 64 }, { length, header + 1, 255, 64 }, { length, header + 1, 64, 64 },
        { resolution, header, 11, 10 }, { resolution, header, 255, 10 }, { resolution, header, 10, 10 },
        { numerator, header + 2, 0, 1 }, { numerator, header + 2, 13, 13 },
        { denominator, header + 3, 0, 1 }, { denominator, header + 3, 16, 16 },
        { repeat, step + 3, 10, 9 }, { repeat, step + 3, 255, 9 }, { repeat, step + 3, 9, 9 },
        { chainEntry, storedChainOffset + 20, 64, 0xFF }, { chainEntry, storedChainOffset + 20, 200, 0xFF },
        { chainEntry, storedChainOffset + 20, 63, 63 }, { chainEntry, storedChainOffset + 20, 0xFF, 0xFF },
        { chainLength, storedChainOffset + 64, 65, 0 }, { chainLength, storedChainOffset + 64, 80, 0 },
        { chainLength, storedChainOffset + 64, 64, 64 }, { chainLength, storedChainOffset + 64, 0, 0 },
    };

    auto stream = Written();
    for (const auto& c : cases)
    {
        const uint8_t original = stream[c.offset];
        stream[c.offset] = c.stored;
        ASSERT_TRUE (Read (7, stream));
        // Puts the byte back, so each row is read from a stream with a single altered byte.
        stream[c.offset] = original;

        const PatternHeader& h = Store().GetPattern (2, 5).header;
        const uint8_t read = c.field == resolution    ? h.resolution
                             : c.field == length      ? h.length
                             : c.field == numerator   ? h.numerator
                             : c.field == denominator ? h.denominator
                             : c.field == repeat      ? Store().GetStep (2, 5, 3, 7).repeat
                             : c.field == chainEntry  ? reader->GetSongChainEntry (20)
                                                      : reader->GetSongChainLength();
        EXPECT_EQ (read, c.expected) << "field " << c.field << " stored " << int (c.stored);
    }

    // Mask bits above lane 35 never come back from a stream.
    uint64_t mask = ~uint64_t (0);
    // Overwrites the step's mask, which follows its four single bytes. The read must cut it down
    // to the 36 lanes that exist.
    std::memcpy (&stream[step + 4], &mask, 8);
    ASSERT_TRUE (Read (7, stream));
    EXPECT_EQ (Store().GetStep (2, 5, 3, 7).GetLaneMask(), (uint64_t (1) << 36) - 1);
}

TEST_F (PatternStreamTest, AShortStreamIsRefusedAndLeavesTheStoreUntouched)
{
    reader->SetStepVelocity (1, 1, 1, 1, 77);
    ClearAllChangedFlags (Store());
    // Taken after the flags are cleared, so even a refused read that merely marks a pattern as
    // changed would alter the hash.
    const size_t before = Fingerprint (Store());
    const auto stream = Written();

    // One version 7 stream serves all versions, since it is the longest and a refusal here depends
    // on the size alone. For version 8 the sizes tried are 320, 160 and 0.
    for (uint8_t version : { 0, 3, 4, 5, 6, 7, 8, 200 })
    {
        const size_t needed = PatternStreamLayout::StoreBytes (version);
        const std::span<const uint8_t> all (stream);
        for (size_t size : { needed - 1, needed / 2, size_t (0) })
        {
            size_t position = 0;
            EXPECT_FALSE (reader->ReadPatternStore (version, all.first (size), position)) << int (version) << " size " << size;
            EXPECT_EQ (position, 0u);
        }
        // An unsigned size minus this position would wrap to a huge number and seem to leave
        // plenty of room, so the check has to cope with a position beyond the end.
        size_t position = needed + 1; // a position already past a shorter buffer
        EXPECT_FALSE (reader->ReadPatternStore (version, all.first (needed), position));
        EXPECT_EQ (position, needed + 1);

        position = 1;
        // Taking off 65 removes the chain, so the patterns exactly fill the span from position 0.
        // From position 1 the last one ends a byte outside: in version 8 it would need bytes 253
        // to 256 of a 256-byte span.
        EXPECT_FALSE (reader->ReadBankFrom (version, all.first (needed - 65), position, 3, 0)) << "the last bank runs one byte short";
        EXPECT_FALSE (reader->ReadPatternFrom (version, all.first (needed - 65), position, 3, 15, 0, 0));
        EXPECT_EQ (position, 1u);
    }

    // Source and destination indices are both checked, banks against 4 and patterns against 16,
    // even though the stream itself is long enough.
    size_t position = 0;
    EXPECT_FALSE (reader->ReadBankFrom (7, stream, position, 4, 0)) << "no fifth bank";
    EXPECT_FALSE (reader->ReadBankFrom (7, stream, position, 0, 4));
    EXPECT_FALSE (reader->ReadPatternFrom (7, stream, position, 0, 16, 0, 0));
    EXPECT_FALSE (reader->ReadPatternFrom (7, stream, position, 0, 0, 4, 0));
    EXPECT_FALSE (reader->ReadPatternFrom (7, stream, position, 0, 0, 0, 16));
    EXPECT_EQ (position, 0u);

    EXPECT_EQ (Fingerprint (Store()), before);

    // The exact size is enough.
    EXPECT_TRUE (Read (7, std::span<const uint8_t> (stream).first (version7Bytes)));
}

TEST_F (PatternStreamTest, PartialReadsTakeOneBankOrOnePatternAfterTheSkippedOnes)
{
    const size_t blobHead = 9; // magic and version byte in front of the store
    StoredStreamBuilder blob (7, blobHead);
    // Bank 2, pattern 5 as a running index: 37. The builder counts patterns this way, while the
    // reader's calls take bank and pattern apart.
    const int source = 2 * 16 + 5;
    blob.SetStepBytes (source, 4, 9, 111, 1, 100, 2);
    blob.SetValue (source, 4, 9, 30, 1, 0.25f);
    blob.Header (source)[1] = 48;
    blob.SetStepBytes (source - 1, 4, 9, 55, 0, 128, 0); // neighbours must not leak in
    blob.SetStepBytes (source + 1, 4, 9, 66, 0, 128, 0);
    blob.Chain()[64] = 3;

    size_t position = blobHead;
    // The first pair after the position names the source, the second the destination: stored
    // pattern 5 of bank 2 goes to pattern 1 of bank 0.
    ASSERT_TRUE (reader->ReadPatternFrom (7, blob.Span(), position, 2, 5, 0, 1));
    EXPECT_EQ (position, blobHead + 38 * storedPatternBytes) << "9 + 37 x 602,116 skipped, one pattern read";
    EXPECT_EQ (reader->GetStepVelocity (0, 1, 9, 4), 111);
    EXPECT_EQ (reader->GetStepShift (0, 1, 9, 4), 100);
    EXPECT_EQ (reader->GetStepRepeat (0, 1, 9, 4), 2);
    EXPECT_EQ (reader->GetLaneValue (30, 0, 1, 4, 9, 1), 0.25f);
    EXPECT_EQ (reader->GetPatternLength (0, 1), 48);
    // The patterns on both sides of the destination must stay at their defaults, although the
    // source's neighbours hold trigs.
    EXPECT_EQ (reader->GetStepVelocity (0, 0, 9, 4), 0);
    EXPECT_EQ (reader->GetStepVelocity (0, 2, 9, 4), 0);
    EXPECT_EQ (reader->GetSongChainLength(), 64) << "the chain is not read";

    // A bank from an older stream: bank 2 lands in bank 3.
    StoredStreamBuilder old (4, blobHead);
    old.SetStepBytes (source, 4, 9, 99, 0, 128, 5);
    old.SetStepBytes (16 + 5, 4, 9, 44, 0, 128, 0); // bank 1, skipped
    old.Chain()[64] = 2;
    position = blobHead;
    ASSERT_TRUE (reader->ReadBankFrom (4, old.Span(), position, 2, 3));
    // The position stops after the bank that was read, not at the end of the store: banks 0 to 2
    // are 48 patterns of 204802 bytes each, plus the 9 in front.
    EXPECT_EQ (position, blobHead + 3 * 16 * old.PatternBytes());
    EXPECT_EQ (reader->GetStepVelocity (3, 5, 9, 4), 99);
    EXPECT_EQ (reader->GetStepRepeat (3, 5, 9, 4), 5);
    EXPECT_EQ (reader->GetStepVelocity (1, 5, 9, 4), 0) << "bank 1 of the store is left alone";
    EXPECT_EQ (reader->GetSongChainLength(), 64);
}

TEST_F (PatternStreamTest, OlderStepRecordsKeepTheirLanesAndLeaveTheRestUnset)
{
    // Versions up to 3 store 9 lanes in 152 bytes, versions 4 to 6 store 12 lanes in 200. Lanes
    // beyond those must end up unset.
    for (uint8_t version : { 0, 3, 4, 5, 6 })
    {
        StoredStreamBuilder old (version);
        const int stored = old.LaneCount();
        // Step 1 follows step 0 at the version's record size.
        for (int step : { 0, 1 })
        {
            old.SetStepBytes (63, 15, step, (uint8_t) (90 + step), 1, 20, 4);
            old.SetMask (63, 15, step, 0xFFFFFFFFu);
            for (int lane = 0; lane < stored; ++lane)
                old.SetValue (63, 15, step, lane, 3, 0.5f + 0.01f * (float) lane);
        }
        reader->GetPatternStore().Clear();
        // Lane 20 is in none of these older records, so the value disappears only if the read
        // resets the lanes it gets no data for.
        reader->SetLaneValue (20, 3, 15, 15, 1, 0, 0.9f); // must be replaced by the read

        ASSERT_TRUE (Read (version, old.Span())) << int (version);
        for (int step : { 0, 1 })
        {
            const PatternStep& s = Store().GetStep (3, 15, 15, step);
            EXPECT_EQ (s.velocity, 90 + step) << int (version);
            EXPECT_EQ (s.accent, 1);
            EXPECT_EQ (s.shift, 20);
            EXPECT_EQ (s.repeat, 4);
            // The mask is taken as stored, including bits of lanes the version does not have,
            // because this read is not given a validation table.
            EXPECT_EQ (s.GetLaneMask(), 0xFFFFFFFFu) << "a 32-bit mask fills the low half only";
            for (int lane = 0; lane < 36; ++lane)
                for (int sub = 0; sub < 4; ++sub)
                {
                    // Only sub-step 3 was filled, with a different value for each lane, so a
                    // shifted lane or sub-step shows up. Lane 8, for instance, must hold 0.58
                    // there.
                    const float expected = lane < stored && sub == 3 ? 0.5f + 0.01f * (float) lane : -2.0f;
                    ASSERT_EQ (s.GetValue (lane, sub), expected) << "version " << int (version) << " lane " << lane << " sub " << sub;
                }
        }
        EXPECT_EQ (Store().GetStep (3, 15, 15, 2).velocity, 0);
    }
}

// Headers up to version 4 hold only resolution and length, so the reader has to derive the
// signature from both. Length 16 gives 4/4 at resolution 5 but 2/8 at resolution 3.
TEST_F (PatternStreamTest, OlderHeadersGetATimeSignatureFromTheirLength)
{
    struct Case { uint8_t resolution, length, numerator, denominator; };
    const Case cases[] = {
        { 5, 16, 4, 4 }, { 5, 32, 4, 8 }, { 5, 12, 12, 1 }, { 5, 48, 3, 4 }, { 5, 64, 4, 16 },
        { 3, 16, 2, 8 }, { 2, 12, 1, 8 }, { 4, 48, 3, 16 },
        { 0, 1, 1, 2 },      // works out to 0/2: a bar needs at least one beat
        { 11, 16, 1, 64 },   // resolution clamped to 10 before the table is used
        { 200, 0, 1, 64 },   // length clamped to 1
    };
    for (uint8_t version : { 2, 4 })
    {
        StoredStreamBuilder old (version);
        // Row i goes into pattern i of bank 0, so one read covers the whole table. It may not grow
        // beyond 16 rows without also using other banks below.
        for (size_t i = 0; i < std::size (cases); ++i)
        {
            old.Header ((int) i)[0] = cases[i].resolution;
            old.Header ((int) i)[1] = cases[i].length;
        }
        ASSERT_TRUE (Read (version, old.Span()));
        for (size_t i = 0; i < std::size (cases); ++i)
        {
            uint8_t numerator = 0, denominator = 0;
            reader->GetTimeSignature (0, (uint8_t) i, numerator, denominator);
            EXPECT_EQ (numerator, cases[i].numerator) << "resolution " << int (cases[i].resolution) << " length " << int (cases[i].length);
            EXPECT_EQ (denominator, cases[i].denominator) << "resolution " << int (cases[i].resolution) << " length " << int (cases[i].length);
        }
        // Rows 9 and 10 stored resolution 11 and length 0. The clamped numbers must be kept in the
        // header too, not just used for the signature.
        EXPECT_EQ (reader->GetPatternResolution (0, 9), 10);
        EXPECT_EQ (reader->GetPatternLength (0, 10), 1);
    }
}

TEST_F (PatternStreamTest, SongChainsOfEachVersion)
{
    struct Case { uint8_t version; uint8_t storedLength; uint8_t expectedLength; int entriesTaken; };
    const Case cases[] = {
        { 5, 3, 64, 3 },    // older chains: a count of stored entries, length stays 64
        { 0, 80, 64, 64 },  // never more than 64 entries
        { 5, 0, 64, 0 },
        { 6, 3, 3, 64 },    // whole chain as stored
        { 8, 64, 64, 64 },
        { 8, 80, 0, 64 },   // a length above 64 reads as 0
    };
    for (const auto& c : cases)
    {
        StoredStreamBuilder old (c.version);
        uint8_t* chain = old.Chain();
        // A reversed chain, since 63 - i never equals the default entry i. Each entry therefore
        // shows whether it was read or left at its default: with 3 stored entries the result
        // starts 63, 62, 61, 3, 4.
        for (int i = 0; i < 64; ++i)
            chain[i] = (uint8_t) (63 - i);
        chain[64] = c.storedLength;
        // A length that no row expects, so the 64 or 0 checked below must have been set by the
        // read.
        reader->SetSongChainLength (9);

        ASSERT_TRUE (Read (c.version, old.Span()));
        EXPECT_EQ (reader->GetSongChainLength(), c.expectedLength) << "version " << int (c.version);
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (reader->GetSongChainEntry ((uint8_t) i), i < c.entriesTaken ? 63 - i : i)
                << "version " << int (c.version) << " entry " << i;
    }
}

TEST_F (PatternStreamTest, VersionsFromEightOnStoreHeadersOnly)
{
    // With no step data the header of pattern 63 starts at 63 x 4 = 252, directly in front of the
    // chain.
    StoredStreamBuilder headersOnly (9);
    headersOnly.Header (63)[0] = 7;
    headersOnly.Header (63)[1] = 24;
    headersOnly.Header (63)[2] = 3;
    headersOnly.Header (63)[3] = 8;
    // Content that the stream says nothing about. The read has to reset the steps, or old trigs
    // and lane values would remain under the new headers.
    reader->SetStepTrig (3, 15, 0, 0, 100, 128);
    reader->SetLaneValue (2, 3, 15, 0, 0, 0, 0.5f);

    ASSERT_TRUE (Read (9, headersOnly.Span()));
    EXPECT_EQ (reader->GetPatternResolution (3, 15), 7);
    EXPECT_EQ (reader->GetPatternLength (3, 15), 24);
    uint8_t numerator = 0, denominator = 0;
    reader->GetTimeSignature (3, 15, numerator, denominator);
    EXPECT_EQ (numerator, 3);
    EXPECT_EQ (denominator, 8);
    EXPECT_TRUE (reader->GetPatternStore().IsEmpty()) << "the steps are reset";
    // Checked separately because a step counts as empty by velocity and accent alone, so a
    // leftover lane value could go unnoticed above.
    EXPECT_FALSE (reader->LaneHasData (3, 15, 0, 2));
}

TEST_F (PatternStreamTest, StepsValidatedAsTheyAreReadMatchValidatingEveryTrackAfterwards)
{
    // Out-of-range lane values and unset mask bits in tracks of either flag.
    PatternStore::TrackValidation validation {};
    for (int track = 0; track < Pattern::trackCount; ++track)
    {
        // Sets the flag for tracks 1, 4, 7, 10 and 13, the one that makes validation look only at
        // sub-step 0 of lane 6.
        validation[(size_t) track] = track % 3 == 1;
        // Spreads one step per track over banks, patterns and steps. Track 5 uses bank 1, pattern
        // 9, step 35.
        PatternStep& step = Store().GetStep (track % 4, (track * 5) % 16, track, (track * 7) % 64);
        step.SetValue (0, 0, 1.5f);
        step.SetValue (31, 1, 0.5f);
        // Sub-step 1 of lane 6 counts for the mask only in tracks without the flag, so mixing up
        // the tracks' flags would change the result.
        step.SetValue (6, 1, 0.5f);
    }
    const auto stream = Written();

    // The reference takes two passes: a plain read, then validation track by track. The read with
    // the table must give the same image in one pass.
    auto afterwards = std::make_unique<VXDPatternRecallInfoReader>();
    size_t position = 0;
    ASSERT_TRUE (afterwards->ReadPatternStore (7, stream, position));
    const size_t unvalidated = Fingerprint (afterwards->GetPatternStore());
    for (int track = 0; track < Pattern::trackCount; ++track)
        afterwards->ValidateTrackSteps ((uint8_t) track, validation[(size_t) track]);
    // If validation changed nothing, the comparison at the end would hold even for a read that
    // ignored the table.
    ASSERT_NE (Fingerprint (afterwards->GetPatternStore()), unvalidated) << "the fixture holds steps to validate";

    position = 0;
    ASSERT_TRUE (reader->ReadPatternStore (7, stream, position, &validation));
    EXPECT_EQ (position, stream.size());
    EXPECT_EQ (Fingerprint (Store()), Fingerprint (afterwards->GetPatternStore()));
}
