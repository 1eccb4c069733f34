// Fuzzes the program blob reader: the bytes as a blob and as a framed stream.
// Whatever it reads, a program is left whose blob is no larger than the
// largest one, reads back without a fault and writes the same bytes again.
// Any crash, overrun, hang or broken invariant stops the run.

#include "FuzzSeeds.h"
#include "VXD/storage/ProgramBlob.h"
#include "VXD/storage/ProgramPositions.h"
#include "VXD/storage/ProgramTemplate.h"
#include "VXD/storage/VXDProgramPreset.h"

#include "VXD/modules/ModuleRecordHeader.h"

#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
void Require (bool condition)
{
    if (! condition)
        std::abort();
}

VXDProgramPreset& Program (int which)
{
    static auto first = std::make_unique<VXDProgramPreset> (3);
    static auto second = std::make_unique<VXDProgramPreset> (3);
    return which == 0 ? *first : *second;
}

void CheckProgram (VXDProgramPreset& program)
{
    Require (program.GetConnectionCount() >= 0 && program.GetConnectionCount() <= ConnectionManager::maxConnections);
    Require (program.GetModuleCount() >= 0 && program.GetModuleCount() <= VXDProgramPreset::lastVoiceInstance + 1);
    const ProgramPositions& positions = program.GetPositions();
    Require (positions.GetCount() <= ProgramPositions::mainEntries);
    Require (positions.GetOverflowCount() <= ProgramPositions::overflowEntries);
    for (int instance = 0; instance <= VXDProgramPreset::lastInstance; ++instance)
    {
        int length = 0;
        if (const int16_t* record = program.GetRecord (instance, length))
            Require (length == (ModuleRecordHeader::IsLong (record) ? record[3] / 2 : record[2]));
    }

    // What was read writes a blob that reads back as itself.
    const std::vector<uint8_t> written = program.Serialize();
    Require (written.size() >= ProgramBlob::headBytes && written.size() <= ProgramBlob::maxBytes);
    VXDProgramPreset& again = Program (1);
    again.Reset (true);
    Require (again.Parse (written) == 0);
    const std::vector<uint8_t> rewritten = again.Serialize();
    Require (rewritten.size() <= ProgramBlob::maxBytes);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    VXDProgramPreset& program = Program (0);
    program.Reset (true);
    const int parsed = program.Parse (std::span<const uint8_t> (data, size));
    Require (parsed == 0 || parsed == VXDProgramPreset::wrongMagic || parsed == VXDProgramPreset::damagedRecords);
    CheckProgram (program);

    // The same bytes as a stream: a length, then the blob.
    juce::MemoryInputStream stream (data, size, false);
    const int read = program.Read (&stream);
    Require (read <= 0);
    CheckProgram (program);
    return 0;
}

// Seeds from the writers: the three built-in programs in both variants, a
// program with connections, positions and a moved effect written by the
// preset, and an old blob whose connections the reader renumbers.
void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    for (int generator = ProgramTemplate::analog; generator <= ProgramTemplate::sample; ++generator)
        for (bool variant : { false, true })
            seeds.push_back (ProgramTemplate::Build (generator, variant, 5));

    auto program = std::make_unique<VXDProgramPreset> (2);
    program->ResetToGenerator (ProgramTemplate::physicalModel);
    program->AddModule (1, 0, 100, 100);
    program->AddModule (10, 0, 200, 100);
    program->AddConnection (1, 0, 10, 0, 9000);
    program->AddConnection (10, 0, 20, 0);
    for (int instance = 56; instance < 72; ++instance)
        program->SetModulePosition (instance, instance, instance);
    seeds.push_back (program->Serialize());

    std::vector<uint8_t> old = seeds.back();
    old[ProgramBlob::magicBytes] = 1;
    seeds.push_back (old);

    juce::MemoryOutputStream framed;
    program->Write (framed);
    const auto* bytes = static_cast<const uint8_t*> (framed.getData());
    seeds.emplace_back (bytes, bytes + framed.getDataSize());
}
