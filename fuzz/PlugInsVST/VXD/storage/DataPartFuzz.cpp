// Fuzzes the reader of a project's data part: the version, the project blob,
// the sample-path list, the sixteen program blobs and the parameter list are
// checked whole; a part that passes is applied to an instance (programs
// parsed, old versions upgraded, parameters derived again), and a part that
// fails leaves the instance's data part as it was. Any crash, overrun or
// unbounded loop stops the run.

#include "FuzzSeeds.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/SamplePathList.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "platform/folders/SystemFolders.h"
#include "VXD/parameters/ParameterId.h"

#include <cstdlib>
#include <memory>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;

namespace
{
void Require (bool condition)
{
    if (! condition)
        std::abort();
}

struct Instance
{
    Instance() : handler (1, platform::SystemFolders::GetTemporaryFolder().getChildFile ("fuzz.prefs")) {}
    VXDParameterHandler handler;
    VXDPresetChunkManager chunks { handler };
};

juce::MemoryBlock Written (VXDPresetChunkManager& chunks)
{
    juce::MemoryOutputStream out;
    chunks.WriteDataPart (out, nullptr);
    return out.getMemoryBlock();
}

/** A written data part with the built-in default project in place of its
    (large) project blob, so seeds stay small. */
std::vector<uint8_t> WithDefaultProject (const juce::MemoryBlock& part, int version)
{
    const auto* b = static_cast<const uint8_t*> (part.getData());
    const uint32_t length = (uint32_t) b[2] | (uint32_t) b[3] << 8 | (uint32_t) b[4] << 16 | (uint32_t) b[5] << 24;
    std::vector<uint8_t> out = { (uint8_t) version, 0, 0, 0, 0, 0 };
    size_t rest = 6 + length;
    if (version < VXDPresetChunkManager::firstSamplePathVersion)
        rest += SamplePathList::ListBytes ({ b + rest, part.getSize() - rest });
    out.insert (out.end(), b + rest, b + part.getSize());
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Instance instance;
    VXDPresetChunkManager::ParsedDataPart parsed;
    juce::String error;
    const bool valid = VXDPresetChunkManager::ParseDataPart (data, size, parsed, error);
    Require (valid || error.isNotEmpty());

    juce::MemoryInputStream in (data, size, false);
    const bool read = instance.chunks.ReadDataPart (&in, nullptr);
    Require (read == valid);
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    Instance source;
    source.handler.SetValue (P::mainVolume, 0.25f);
    source.chunks.SetModuleParameter (3, 14, 9, 1234);
    const juce::MemoryBlock part = Written (source.chunks);
    for (int version : { 6, 5, 3, 1 })
        seeds.push_back (WithDefaultProject (part, version));
}
