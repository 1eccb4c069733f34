/*
 * Holds the project's 64 patterns and song chain in one heap image, clears and tests them, and
 * converts them to and from the saved byte stream. The public readers compare the buffer with the
 * Layout size for the version, then pass a cursor by reference down from bank to pattern to step,
 * and each level moves it past what it consumed. Below that check nothing looks for the end of the
 * buffer, so the sizes in Layout and the bytes consumed have to agree. Writing goes through
 * WritePieces, in the current version only.
 */
#include "PatternStore.h"

#include "PatternStreamLayout.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
using Layout = PatternStreamLayout;

// The loops below run over this class's counts while the buffer checks use sizes from Layout; if
// the two differed, the cursor would end somewhere other than the checked size.
static_assert (Layout::storedPatternCount == PatternStore::patternCount);
static_assert (Layout::patternsPerBank == PatternStore::patternsPerBank);
static_assert (sizeof (Pattern::steps) == Layout::stepsPerPattern * sizeof (PatternStep),
               "a pattern's steps are one contiguous block, as in the version-7 stream");

// Default-initialised on purpose: Clear writes every byte, so zeroing 38 MB first is wasted.
PatternStore::PatternStore() : image (new Image)
{
    Clear();
}

PatternStore::~PatternStore() = default;

// Leaves the changed flag to the caller, so ClearPattern can run it 16 times and mark the pattern
// once.
void PatternStore::ClearTrack (Pattern& pattern, int track) noexcept
{
    for (auto& step : pattern.steps[track])
        step.Reset();
}

void PatternStore::ClearTrackSteps (Pattern& pattern, int track) noexcept
{
    ClearTrack (pattern, track);
    pattern.header.changed = 1;
}

void PatternStore::ClearPattern (Pattern& pattern, bool resetHeader) noexcept
{
    for (int track = 0; track < Pattern::trackCount; ++track)
        ClearTrack (pattern, track);
    if (resetHeader)
        pattern.header.SetDefaults();
    // SetDefaults marks the pattern too; this line is for the call that keeps the header.
    pattern.header.changed = 1;
}

void PatternStore::InitPattern (Pattern& pattern) noexcept
{
    // Passing true matters for a buffer with undefined contents: the steps and all five header
    // bytes are then written, and nothing is read first.
    ClearPattern (pattern, true);
}

void PatternStore::ClearBank (int bank, bool resetHeader) noexcept
{
    for (int pattern = 0; pattern < patternsPerBank; ++pattern)
        ClearPattern (GetPattern (bank, pattern), resetHeader);
}

void PatternStore::ResetSongChain() noexcept
{
    image->songChain.Reset();
}

void PatternStore::Clear() noexcept
{
    ResetSongChain();
    for (int bank = 0; bank < bankCount; ++bank)
        ClearBank (bank, true);
}

bool PatternStore::IsTrackEmpty (const Pattern& pattern, int track) noexcept
{
    return std::all_of (std::begin (pattern.steps[track]), std::end (pattern.steps[track]),
                        [] (const PatternStep& step) { return step.IsEmpty(); });
}

bool PatternStore::IsPatternEmpty (const Pattern& pattern) noexcept
{
    for (int track = 0; track < Pattern::trackCount; ++track)
        if (! IsTrackEmpty (pattern, track))
            return false;
    return true;
}

bool PatternStore::IsBankEmpty (int bank) const noexcept
{
    for (int pattern = 0; pattern < patternsPerBank; ++pattern)
        if (! IsPatternEmpty (GetPattern (bank, pattern)))
            return false;
    return true;
}

// The nested tests stop at the first step with a velocity or accent, so only an empty store costs
// a walk over all 65,536 steps.
bool PatternStore::IsEmpty() const noexcept
{
    for (int bank = 0; bank < bankCount; ++bank)
        if (! IsBankEmpty (bank))
            return false;
    return true;
}

//==============================================================================
bool PatternStore::Fits (size_t bufferSize, size_t position, size_t count) noexcept
{
    // Compares by subtraction because position + count could wrap around size_t. The first test
    // keeps the subtraction itself from wrapping: size 10, position 4, count 7 leaves 6 and is
    // refused.
    return position <= bufferSize && bufferSize - position >= count;
}

bool PatternStore::WritePieces (const PieceWriter& piece) const
{
    // A stored header has 4 bytes against 5 in memory, so a Pattern cannot go out as one block and
    // is split into header and steps.
    static_assert (Layout::HeaderBytes (Layout::currentVersion) == 4);
    static_assert (Layout::PatternBytes (Layout::currentVersion) == 4 + sizeof (Pattern::steps),
                   "a stored pattern's steps are its steps in memory");
    for (int bank = 0; bank < bankCount; ++bank)
        for (int p = 0; p < patternsPerBank; ++p)
        {
            const Pattern& pattern = GetPattern (bank, p);
            // The changed flag is not stored.
            const uint8_t header[] = { pattern.header.resolution, pattern.header.length, pattern.header.numerator,
                                       pattern.header.denominator };
            // The header array lives in this loop pass only, so the receiver has to use or copy
            // the bytes before it returns. A full run makes 129 calls: two for each of the 64
            // patterns and one for the song chain.
            if (! piece (header, sizeof (header))
                || ! piece (reinterpret_cast<const uint8_t*> (pattern.steps), sizeof (pattern.steps)))
                return false;
        }
    return piece (reinterpret_cast<const uint8_t*> (&image->songChain), sizeof (SongChain));
}

bool PatternStore::Write (std::span<uint8_t> buffer, size_t& position) const noexcept
{
    const size_t count = Layout::StoreBytes (Layout::currentVersion);
    if (! Fits (buffer.size(), position, count))
        return false;

    uint8_t* out = buffer.data() + position;
    // The lambda accepts every piece, so the result needs no test. The pieces add up to 64 x
    // 602,116 + 65 = 38,535,489 bytes.
    WritePieces ([&out] (const uint8_t* bytes, size_t n) {
        std::memcpy (out, bytes, n);
        out += n;
        return true;
    });
    position += count;
    return true;
}

//==============================================================================
void PatternStore::ReadStep (uint8_t version, PatternStep& step, const uint8_t*& in) noexcept
{
    // Comes first because a version may store no steps, or fewer than 36 lanes; whatever the
    // stream does not supply then holds its default instead of the destination's old content.
    step.Reset();
    if (Layout::StepBytes (version) == 0)
        return;

    // Versions before 7: the four step bytes, a 32-bit mask for the low half, then the
    // stored lanes in lane order, four sub-steps each; the lanes not stored stay unset.
    step.velocity = in[0];
    step.accent = in[1];
    step.shift = in[2];
    step.repeat = in[3];
    // Read as 32 bits and widened, so the mask bits of lanes 32-35 come out as 0.
    uint32_t lowMask;
    std::memcpy (&lowMask, in + Layout::stepByteCount, sizeof (lowMask));
    step.SetLaneMask (lowMask);
    // One lane is 4 sub-steps of 4 bytes, 16 bytes in all. The copy relies on the stored lane
    // count being at most 36.
    const size_t laneBytes = (size_t) Layout::StoredLaneCount (version) * sizeof (step.lanes[0]);
    std::memcpy (step.lanes, in + Layout::stepByteCount + sizeof (lowMask), laneBytes);
    step.RepairStoredFields();

    in += Layout::StepBytes (version);
}

void PatternStore::ReadPattern (uint8_t version, Pattern& pattern, const uint8_t*& in, const TrackValidation* validation) noexcept
{
    PatternHeader& header = pattern.header;
    header.resolution = in[0];
    header.length = in[1];
    if (Layout::StoresTimeSignature (version))
    {
        header.numerator = in[2];
        header.denominator = in[3];
        header.MakeValid();
    }
    else
    {
        // Has to run before the derivation, which indexes StepsPerQuarterTable with the
        // resolution: a stored 200 becomes 10 here.
        header.MakeValid();
        PatternHeader::DeriveTimeSignature (header.resolution, header.length, header.numerator, header.denominator);
        // Run again because the derived numerator can be 0 for a pattern shorter than a quarter
        // note; it is raised to 1.
        header.MakeValid();
    }
    in += Layout::HeaderBytes (version);

    if (Layout::StoresStepImage (version))
    {
        std::memcpy (pattern.steps, in, sizeof (pattern.steps));
        in += sizeof (pattern.steps);
        // The block copy brings in the repeat counts and masks unchecked, so each step is repaired
        // afterwards; ReadStep does this itself for the older layouts.
        for (auto& track : pattern.steps)
            for (auto& step : track)
                step.RepairStoredFields();
    }
    else
    {
        for (auto& track : pattern.steps)
            for (auto& step : track)
                ReadStep (version, step, in);
    }
    // The flag is chosen by track alone, so one track's flag applies to that track in every
    // pattern read. Validate also rebuilds each lane mask from the values, replacing the stored
    // one.
    if (validation != nullptr)
        for (int track = 0; track < Pattern::trackCount; ++track)
            for (auto& step : pattern.steps[track])
                step.Validate ((*validation)[(size_t) track]);

    // The flag is not in the stream; without this line the destination would keep its previous
    // one.
    header.changed = 1;
}

void PatternStore::ReadBank (uint8_t version, int bank, const uint8_t*& in, const TrackValidation* validation) noexcept
{
    for (int pattern = 0; pattern < patternsPerBank; ++pattern)
        ReadPattern (version, GetPattern (bank, pattern), in, validation);
}

void PatternStore::ReadSongChain (uint8_t version, const uint8_t*& in) noexcept
{
    SongChain& chain = image->songChain;
    // An older chain may fill only the first entries; those behind them keep their reset value.
    chain.Reset();

    // The length byte lies behind the full entry array in both chain forms, even when fewer
    // entries are in use.
    const uint8_t storedLength = in[SongChain::entryCount];
    if (Layout::StoresWholeSongChain (version))
    {
        std::memcpy (chain.entries, in, sizeof (chain.entries));
        chain.length = storedLength;
    }
    else
    {
        // Older chains store a count of entries; the chain keeps its full length.
        const size_t count = std::min<size_t> (storedLength, SongChain::entryCount);
        // The stored count is a byte and may exceed the array; the limit on count keeps this copy
        // inside the entries.
        std::memcpy (chain.entries, in, count);
    }
    chain.MakeValid();

    in += Layout::songChainBytes;
}

bool PatternStore::Read (uint8_t version, std::span<const uint8_t> buffer, size_t& position,
                         const TrackValidation* validation) noexcept
{
    const size_t count = Layout::StoreBytes (version);
    if (! Fits (buffer.size(), position, count))
        return false;

    const uint8_t* in = buffer.data() + position;
    for (int bank = 0; bank < bankCount; ++bank)
        ReadBank (version, bank, in, validation);
    // The chain is stored behind the last bank, so this works only after the bank loop has moved
    // the cursor there.
    ReadSongChain (version, in);
    position += count;
    return true;
}

bool PatternStore::Skip (uint8_t version, std::span<const uint8_t> buffer, size_t& position) noexcept
{
    const size_t count = Layout::StoreBytes (version);
    if (! Fits (buffer.size(), position, count))
        return false;
    // Only the size is checked; the skipped bytes are not looked at.
    position += count;
    return true;
}

bool PatternStore::ReadBankAt (uint8_t version, std::span<const uint8_t> buffer, size_t& position,
                               int sourceBank, int destinationBank) noexcept
{
    // Tested before the casts to size_t, where a negative bank would turn into a huge offset.
    if (sourceBank < 0 || sourceBank >= bankCount || destinationBank < 0 || destinationBank >= bankCount)
        return false;

    const size_t skipped = (size_t) sourceBank * Layout::BankBytes (version);
    // Only the banks up to the wanted one must be present: source bank 2 needs three banks. The
    // position therefore ends right behind that bank, not at the end of the store.
    const size_t count = skipped + Layout::BankBytes (version);
    if (! Fits (buffer.size(), position, count))
        return false;

    const uint8_t* in = buffer.data() + position + skipped;
    // No validation is passed, so lane values arrive as stored, while headers, repeat counts and
    // mask bits are still brought into range.
    ReadBank (version, destinationBank, in);
    position += count;
    return true;
}

bool PatternStore::ReadPatternAt (uint8_t version, std::span<const uint8_t> buffer, size_t& position,
                                  int sourceBank, int sourcePattern, int destinationBank, int destinationPattern) noexcept
{
    const auto inRange = [] (int bank, int pattern)
    {
        return bank >= 0 && bank < bankCount && pattern >= 0 && pattern < patternsPerBank;
    };
    if (! inRange (sourceBank, sourcePattern) || ! inRange (destinationBank, destinationPattern))
        return false;

    // Bank 1, pattern 3 skips 19 patterns and needs 20 in the buffer. The stride is the version's
    // stored pattern size, not sizeof (Pattern).
    const size_t skipped = (size_t) (sourceBank * patternsPerBank + sourcePattern) * Layout::PatternBytes (version);
    const size_t count = skipped + Layout::PatternBytes (version);
    if (! Fits (buffer.size(), position, count))
        return false;

    const uint8_t* in = buffer.data() + position + skipped;
    // Source and destination are independent, so a pattern can land in another slot; the rest of
    // the store stays as it is.
    ReadPattern (version, GetPattern (destinationBank, destinationPattern), in);
    position += count;
    return true;
}
} // namespace NORVELL_VEXEL
