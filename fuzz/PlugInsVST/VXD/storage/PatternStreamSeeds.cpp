// Writes the seed corpus of the pattern stream fuzzer from the stream writer's output:
// one pattern's worth of written header and steps for each mode and several versions,
// and whole headers-only streams taken from the written headers and chain.

#include "PatternStreamFuzz.h"
#include "VXD/storage/PatternStreamLayout.h"
#include "VXD/storage/VXDPatternRecallInfoReader.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
bool WriteSeed (const std::string& folder, const std::string& name, uint8_t version, uint8_t mode, uint8_t a, uint8_t b,
                const uint8_t* bytes, size_t count)
{
    std::ofstream out (folder + "/" + name, std::ios::binary | std::ios::trunc);
    const uint8_t prefix[PatternStreamFuzz::prefixBytes] = { version, mode, a, b };
    out.write (reinterpret_cast<const char*> (prefix), sizeof (prefix));
    out.write (reinterpret_cast<const char*> (bytes), (std::streamsize) count);
    return (bool) out;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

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
        return 1;

    // Header and the first four steps of the first written pattern.
    const size_t patternHead = PatternStreamLayout::HeaderBytes (7) + 4 * sizeof (PatternStep);
    bool ok = true;
    for (uint8_t version : { 2, 4, 6, 7 })
        ok &= WriteSeed (folder, "pattern_v" + std::to_string (version), version, PatternStreamFuzz::onePattern, 0, 5,
                         stream.data(), patternHead);

    // Versions from 8 on store only the 4-byte headers and the chain.
    std::vector<uint8_t> headersOnly;
    for (int pattern = 0; pattern < PatternStore::patternCount; ++pattern)
    {
        const uint8_t* header = stream.data() + (size_t) pattern * PatternStreamLayout::PatternBytes (7);
        headersOnly.insert (headersOnly.end(), header, header + 4);
    }
    const uint8_t* chain = stream.data() + 64 * PatternStreamLayout::PatternBytes (7);
    headersOnly.insert (headersOnly.end(), chain, chain + PatternStreamLayout::songChainBytes);
    ok &= WriteSeed (folder, "store_v8", 8, PatternStreamFuzz::wholeStore, 0x10, 0x2B, headersOnly.data(), headersOnly.size());
    ok &= WriteSeed (folder, "store_v8_partial", 8, PatternStreamFuzz::wholeStore, 0x13, 0x2A, headersOnly.data(), headersOnly.size());
    ok &= WriteSeed (folder, "store_v7_short", 7, PatternStreamFuzz::wholeStore, 0, 0, stream.data(), 4096);
    return ok ? 0 : 1;
}
