// Fuzzes the reader of the host's state chunk: the block inflated or taken as
// it is, then the body (project identifier, version, the embedded preset file
// with its compressed data part, the filter settings) read and checked. A
// body is either refused with a reason or read whole; any crash, overrun or
// unbounded loop stops the run.

#include "FuzzSeeds.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/ZlibBlock.h"
#include "platform/folders/SystemFolders.h"
#include "VXD/parameters/ParameterId.h"

#include <cstdlib>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;

namespace
{
constexpr size_t maxInflated = (size_t) 64 << 20;

void Require (bool condition)
{
    if (! condition)
        std::abort();
}

void ParseBody (const void* data, size_t size)
{
    juce::MemoryInputStream body (data, size, false);
    VXDPresetFilterManager::ParsedHostChunk parsed;
    juce::String error;
    const bool read = VXDPresetFilterManager::ParseHostChunk (body, parsed, error);
    Require (read || error.isNotEmpty());
    if (read && parsed.version >= VXDPresetFilterManager::hostChunkVersion)
        Require (parsed.header != nullptr);
}

std::vector<uint8_t> Bytes (const juce::MemoryOutputStream& out)
{
    const auto* data = static_cast<const uint8_t*> (out.getData());
    return { data, data + out.getDataSize() };
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryInputStream raw (data, size, false);
    juce::MemoryBlock inflated;
    if (ZlibBlock::Inflate (raw, inflated, maxInflated) == ZlibBlock::Result::ok)
        ParseBody (inflated.getData(), inflated.getSize());
    ParseBody (data, size);
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    // The writers' own output: a body of version 4 with filter settings, the
    // same compressed as the host gets it, and an older body.
    // The seeds' files live in this process's own temporary folder.
    const juce::File folder = platform::SystemFolders::GetTemporaryFolder();
    VXDParameterHandler handler (1, folder.getChildFile ("seed.prefs"));
    handler.SetValue (P::mainVolume, 0.25f);
    VXDPresetChunkManager chunks (handler);

    VXDPreset project (nullptr, folder);
    project.SetId ("U_1");
    project.Rename ("Seed");
    project.SetAttribute ("Kit", "Seed Kit", false);
    project.SetTrackAttribute (0, "Drum", "Bass Drum", false);

    juce::MemoryOutputStream body;
    body.writeString (project.GetId());
    body.writeShort (VXDPresetFilterManager::hostChunkVersion);
    project.WriteToStream (&chunks, body);
    body.writeInt (1);
    body.writeInt (2);
    body.writeString ("Style");
    body.writeInt (2);
    body.writeString ("House");
    body.writeString ("Techno");
    seeds.push_back (Bytes (body));

    juce::MemoryOutputStream compressed;
    ZlibBlock::Deflate (body.getData(), body.getDataSize(), compressed);
    seeds.push_back (Bytes (compressed));

    // An older body: the identifier, then a data part of version 3 (no sample paths).
    juce::MemoryOutputStream older;
    older.writeString ("U_1");
    older.writeShort (3);
    older.writeInt (0);
    for (int program = 0; program < VXDPresetChunkManager::programCount; ++program)
        older.writeInt (0);
    older.writeString ("<VstParams><VstParam id=\"0\" value=\"0.5\"/></VstParams>");
    seeds.push_back (Bytes (older));
}
