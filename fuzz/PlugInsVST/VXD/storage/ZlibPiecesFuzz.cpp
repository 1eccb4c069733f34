// Fuzzes the taking of pieces from a zlib stream that was read (a project's
// compressed data part, offered for the next save): whatever the stream, a
// piece it gives is used only where its bytes inflate to the bytes written,
// so the stream written next through the same pieces always inflates back to
// what was written. Any crash, overrun, unbounded loop or wrong stream stops
// the run.

#include "FuzzSeeds.h"
#include "VXD/storage/ZlibBlock.h"
#include "VXD/storage/ZlibPieceCache.h"
#include "VXD/storage/ZlibPieceWriter.h"

#include <cstdlib>
#include <cstring>

using namespace NORVELL_VEXEL;

namespace
{
void Require (bool condition)
{
    if (! condition)
        std::abort();
}

/** Two pieces' worth: a stored pattern's worth of steps, then a little text. */
std::vector<uint8_t> Written()
{
    std::vector<uint8_t> bytes (ZlibPieceWriter::pieceBytes + 3000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = i < ZlibPieceWriter::pieceBytes ? (uint8_t) ((i % 588) < 12 ? 0 : ((i % 4) == 3 ? 0xC0 : 0)) : (uint8_t) ('a' + i % 26);
    return bytes;
}

std::vector<uint8_t> Compressed (const std::vector<uint8_t>& bytes)
{
    juce::MemoryOutputStream out;
    Require (ZlibBlock::Deflate (bytes.data(), bytes.size(), out));
    const auto* data = static_cast<const uint8_t*> (out.getData());
    return { data, data + out.getDataSize() };
}
} // namespace

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    seeds.push_back (Compressed (Written()));
    std::vector<uint8_t> small (500, 7);
    seeds.push_back (Compressed (small));
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const std::vector<uint8_t> written = Written();
    ZlibPieceCache cache;
    cache.Offer ({ data, data + size });
    juce::MemoryOutputStream out;
    Require (ZlibBlock::Deflate (written.data(), written.size(), out, &cache));

    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    juce::MemoryBlock inflated;
    Require (ZlibBlock::Inflate (in, inflated, written.size()) == ZlibBlock::Result::ok);
    Require (inflated.getSize() == written.size() && std::memcmp (inflated.getData(), written.data(), written.size()) == 0);
    return 0;
}
