// Fuzzes the pattern store stream reader: whatever the bytes, a read either is refused
// (store and position untouched) or leaves a store whose headers, repeats, masks and
// chain are in range. Any crash, overrun or broken invariant stops the run.

#include "FuzzSeeds.h"
#include "VXD/formats/PatternStreamLayout.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

using namespace NORVELL_VEXEL;

namespace PatternStreamFuzz
{
enum Mode : uint8_t
{
    wholeStore = 0,   // the payload as the whole stream: full, bank and pattern reads
    onePattern = 1,   // the payload tiled over one stored pattern, read with a partial read
};

constexpr size_t prefixBytes = 4; // version, mode, argument a, argument b

/** The stream version of an input's first byte. Versions from 8 on all read alike, and a
    whole read of one resets the whole 38 MB store, so only a tenth of the inputs go there. */
constexpr uint8_t Version (uint8_t selector) { return selector % 10 == 9 ? 255 : selector % 10; }
} // namespace PatternStreamFuzz

namespace
{
void Require (bool condition)
{
    if (! condition)
        std::abort();
}

void CheckHeader (const PatternHeader& header)
{
    Require (header.resolution <= PatternHeader::maxResolution);
    Require (header.length >= PatternHeader::minLength && header.length <= PatternHeader::maxLength);
    Require (header.numerator >= 1 && header.denominator >= 1);
    Require (header.changed == 1);
}

void CheckPattern (const Pattern& pattern)
{
    CheckHeader (pattern.header);
    for (const auto& track : pattern.steps)
        for (const auto& step : track)
        {
            Require (step.repeat <= PatternStep::maxRepeat);
            Require ((step.GetLaneMask() & ~PatternStep::laneMaskBits) == 0);
        }
}

void CheckChain (const SongChain& chain)
{
    Require (chain.length <= SongChain::maxLength);
    for (uint8_t entry : chain.entries)
        Require (entry < SongChain::entryCount || entry == SongChain::emptyEntry);
}

VXDPatternRecallInfoReader& Reader()
{
    static auto reader = std::make_unique<VXDPatternRecallInfoReader>();
    return *reader;
}

void ReadAll (uint8_t version, std::span<const uint8_t> stream)
{
    auto& reader = Reader();
    auto& store = reader.GetPatternStore();
    size_t position = 0;
    if (reader.ReadPatternStore (version, stream, position))
    {
        Require (position == PatternStreamLayout::StoreBytes (version));
        for (int bank = 0; bank < PatternStore::bankCount; ++bank)
            for (int pattern = 0; pattern < PatternStore::patternsPerBank; ++pattern)
                CheckHeader (store.GetPattern (bank, pattern).header);
        CheckPattern (store.GetPattern (0, 0));
        CheckPattern (store.GetPattern (3, 15));
        CheckChain (store.GetSongChain());
    }
    else
    {
        Require (position == 0);
    }
}

void ReadWholeStore (uint8_t version, uint8_t a, uint8_t b, std::span<const uint8_t> stream)
{
    auto& reader = Reader();
    auto& store = reader.GetPatternStore();

    size_t position = 0;
    const bool skipped = reader.SkipPatternStore (version, stream, position);
    Require (skipped == (stream.size() >= PatternStreamLayout::StoreBytes (version)));
    Require (position == (skipped ? PatternStreamLayout::StoreBytes (version) : 0));

    // A whole read resets every step of the 38 MB store: only inputs whose low bits of a
    // are clear pay for it, the others go straight to the bank and pattern reads.
    if ((a & 7) == 0)
        ReadAll (version, stream);

    // Bank and pattern numbers straight from the input, out-of-range ones included.
    const uint8_t sourceBank = a % 6, destinationBank = b % 6;
    position = 0;
    if (reader.ReadBankFrom (version, stream, position, sourceBank, destinationBank))
        CheckPattern (store.GetPattern (destinationBank, 15));

    const uint8_t sourcePattern = (uint8_t) (a >> 3) % 18, destinationPattern = (uint8_t) (b >> 3) % 18;
    position = 0;
    if (reader.ReadPatternFrom (version, stream, position, sourceBank, sourcePattern, destinationBank, destinationPattern))
        CheckPattern (store.GetPattern (destinationBank, destinationPattern));
}

void ReadOnePattern (uint8_t version, uint8_t a, uint8_t b, std::span<const uint8_t> payload)
{
    // Large records would need inputs of 600 kB; tiling a short payload over them lets
    // the fuzzer reach every header and step of one pattern with a few hundred bytes.
    static std::vector<uint8_t> buffer (PatternStreamLayout::PatternBytes (PatternStreamLayout::currentVersion));
    const size_t needed = PatternStreamLayout::PatternBytes (version);
    if (payload.empty())
        return;
    size_t filled = std::min (payload.size(), needed);
    std::memcpy (buffer.data(), payload.data(), filled);
    while (filled < needed)
    {
        const size_t count = std::min (filled, needed - filled);
        std::memcpy (buffer.data() + filled, buffer.data(), count);
        filled += count;
    }

    // b's top bit asks for a buffer a bytes short of what the version needs.
    const size_t shortBy = (b & 0x80) ? std::min<size_t> (needed, (size_t) a + 1) : 0;
    const std::span<const uint8_t> stream (buffer.data(), needed - shortBy);

    auto& reader = Reader();
    const uint8_t bank = b & 3, pattern = (b >> 2) & 15;
    Pattern& destination = reader.GetPatternStore().GetPattern (bank, pattern);
    destination.header.changed = 0;

    size_t position = 0;
    const bool read = reader.ReadPatternFrom (version, stream, position, 0, 0, bank, pattern);
    Require (read == (shortBy == 0));
    if (read)
    {
        Require (position == needed);
        CheckPattern (destination);
    }
    else
    {
        Require (position == 0 && destination.header.changed == 0);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < PatternStreamFuzz::prefixBytes)
        return 0;

    const uint8_t version = PatternStreamFuzz::Version (data[0]), mode = data[1], a = data[2], b = data[3];
    const std::span<const uint8_t> payload (data + PatternStreamFuzz::prefixBytes, size - PatternStreamFuzz::prefixBytes);
    if ((mode & 1) == PatternStreamFuzz::onePattern)
        ReadOnePattern (version, a, b, payload);
    else
        ReadWholeStore (version, a, b, payload);
    return 0;
}

namespace
{
void AddSeed (std::vector<std::vector<uint8_t>>& seeds, uint8_t version, uint8_t mode, uint8_t a, uint8_t b,
              const uint8_t* bytes, size_t count)
{
    std::vector<uint8_t> seed { version, mode, a, b };
    seed.insert (seed.end(), bytes, bytes + count);
    seeds.push_back (std::move (seed));
}
} // namespace

// Seeds from the stream writer's output: one pattern's worth of written header and
// steps for several versions, and whole headers-only streams from the written
// headers and chain.
void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    auto reader = std::make_unique<VXDPatternRecallInfoReader>();
    reader->SetTimeSignature (0, 0, 3, 4);
    reader->SetPatternLength (0, 0, 12);
    for (uint8_t step = 0; step < 4; ++step)
    {
        reader->SetStepTrig (0, 0, step, 0, (uint8_t) (100 + step), (uint8_t) (120 + step));
        reader->SetStepRepeat (0, 0, step, 0, step);
        reader->SetLaneValue ((uint8_t) (step * 9), 0, 0, 0, step, step, 0.5f);
    }
    reader->SetSongChainLength (8);
    reader->SetSongChainEntry (3, 0xFF);

    std::vector<uint8_t> stream (PatternStreamLayout::StoreBytes (PatternStreamLayout::currentVersion));
    size_t position = 0;
    if (! reader->WritePatternStore (stream, position))
        return;

    // Header and the first four steps of the first written pattern.
    const size_t patternHead = PatternStreamLayout::HeaderBytes (7) + 4 * sizeof (PatternStep);
    for (uint8_t version : { 2, 4, 6, 7 })
        AddSeed (seeds, version, PatternStreamFuzz::onePattern, 0, 5, stream.data(), patternHead);

    // Versions from 8 on store only the 4-byte headers and the chain.
    std::vector<uint8_t> headersOnly;
    for (int pattern = 0; pattern < PatternStore::patternCount; ++pattern)
    {
        const uint8_t* header = stream.data() + (size_t) pattern * PatternStreamLayout::PatternBytes (7);
        headersOnly.insert (headersOnly.end(), header, header + 4);
    }
    const uint8_t* chain = stream.data() + 64 * PatternStreamLayout::PatternBytes (7);
    headersOnly.insert (headersOnly.end(), chain, chain + PatternStreamLayout::songChainBytes);
    AddSeed (seeds, 8, PatternStreamFuzz::wholeStore, 0x10, 0x2B, headersOnly.data(), headersOnly.size());
    AddSeed (seeds, 8, PatternStreamFuzz::wholeStore, 0x13, 0x2A, headersOnly.data(), headersOnly.size());
    AddSeed (seeds, 7, PatternStreamFuzz::wholeStore, 0, 0, stream.data(), 4096);
}
