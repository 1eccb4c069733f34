// Fuzzes the chunk readers the sample paths are read with: the bytes walked as
// a tree of lists, heads, instance chunks and paths, each read tried in turn
// whatever the one before gave. Every read either fails or consumes what it
// says; the walk ends with the stream. The bytes also go through the writers
// as a path and a list, and must read back as written. Any crash, overrun,
// hang or broken invariant stops the run.

#include "FuzzSeeds.h"
#include "VXD/storage/ChunkEncoding.h"
#include "VXD/storage/ChunkMemoryStream.h"

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
void Require (bool condition)
{
    if (! condition)
        std::abort();
}

const uint32_t listTypes[] = { MakeFourCC ("SPth"), MakeFourCC ("Slot") };

void WalkTree (const uint8_t* data, size_t size)
{
    juce::MemoryInputStream in (data, size, false);
    for (int step = 0; ! in.isExhausted(); ++step)
    {
        const juce::int64 before = in.getPosition();
        uint32_t size32 = 0;
        switch (step % 5)
        {
            case 0:
            case 1:
                if (ChunkEncoding::ReadListHeader (in, listTypes[step % 2], size32) == 0)
                    Require (in.getPosition() == before + ChunkEncoding::listHeaderBytes);
                break;
            case 2:
            {
                uint8_t head[4] {};
                size32 = sizeof (head);
                if (ChunkEncoding::ReadChunk (in, MakeFourCC ("Head"), size32, head) == 0)
                    Require (size32 <= sizeof (head) && in.getPosition() == before + 8 + size32);
                break;
            }
            case 3:
                if (ChunkEncoding::ExpectChunk (in, MakeFourCC ("MoId"), size32) == 0)
                    in.skipNextBytes (std::min<juce::int64> (size32, 16));
                break;
            default:
            {
                juce::String path;
                bool relative = false, factory = false;
                if (ChunkEncoding::ReadPathChunk (in, path, relative, factory) == 0)
                    Require ((size_t) path.getNumBytesAsUTF8() <= ChunkEncoding::maxPathChunkBytes);
                break;
            }
        }
        Require (in.getPosition() >= before && in.getPosition() <= (juce::int64) size);
        if (in.getPosition() == before)
            in.skipNextBytes (1);
    }
}

void WriteAndReadBack (const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const bool flag1 = (data[0] & 1) != 0, flag2 = (data[0] & 2) != 0;
    const juce::String text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data + 1), (int) size - 1);

    ChunkMemoryStream stream;
    size_t list = 0;
    Require (ChunkEncoding::BeginList (stream, MakeFourCC ("Slot"), list) == 0);
    Require (ChunkEncoding::WritePathChunk (stream, text, flag1, flag2) == 0);
    Require (ChunkEncoding::EndList (stream, list) == 0);
    Require (stream.GetSize() % 2 == 0);

    juce::MemoryInputStream in (stream.GetData(), stream.GetSize(), false);
    uint32_t listSize = 0;
    Require (ChunkEncoding::ReadListHeader (in, MakeFourCC ("Slot"), listSize) == 0);
    Require (listSize == stream.GetSize() - 8);
    juce::String path;
    bool read1 = ! flag1, read2 = ! flag2;
    const int result = ChunkEncoding::ReadPathChunk (in, path, read1, read2);
    // A path longer than any chunk a reader takes is written but not read back.
    if (result == 0)
    {
        const char* written = text.toRawUTF8();
        Require (path == juce::String::fromUTF8 (written, (int) std::strlen (written)));
        Require (read1 == flag1 && read2 == flag2);
        Require (in.isExhausted());
    }
    else
    {
        Require (ChunkEncoding::PathChunkSize (std::strlen (text.toRawUTF8())) > ChunkEncoding::maxPathChunkBytes);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    WalkTree (data, size);
    WriteAndReadBack (data, size);
    return 0;
}

// Seeds from the writers: a sample-path tree of 16 slots with heads, instance
// chunks and paths (relative, factory, empty, long, multi-byte).
void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    ChunkMemoryStream stream;
    size_t outer = 0;
    ChunkEncoding::BeginList (stream, MakeFourCC ("SPth"), outer);
    for (int track = 0; track < 16; ++track)
    {
        size_t slot = 0;
        ChunkEncoding::BeginList (stream, MakeFourCC ("Slot"), slot);
        const int entries = track % 3;
        const uint8_t head[4] = { (uint8_t) track, 0, (uint8_t) entries, 0 };
        ChunkEncoding::WriteChunk (stream, MakeFourCC ("Head"), 4, head);
        for (int e = 0; e < entries; ++e)
        {
            const uint8_t id[2] = { (uint8_t) (track * 4 + e), 0 };
            ChunkEncoding::WriteChunk (stream, MakeFourCC ("MoId"), 2, id);
            const juce::String path = e == 0 ? juce::String ("Samples/kick ") + juce::String (track) + ".wav"
                                             : juce::String::fromUTF8 ("/home/user/Kl\xc3\xa4nge/snare.aif");
            ChunkEncoding::WritePathChunk (stream, path, e == 0, track % 2 == 1);
        }
        ChunkEncoding::EndList (stream, slot);
    }
    ChunkEncoding::EndList (stream, outer);
    seeds.emplace_back (stream.GetData(), stream.GetData() + stream.GetSize());

    ChunkMemoryStream paths;
    ChunkEncoding::WritePathChunk (paths, "", false, false);
    ChunkEncoding::WritePathChunk (paths, juce::String::repeatedString ("long/", 120), true, true);
    seeds.emplace_back (paths.GetData(), paths.GetData() + paths.GetSize());
}
