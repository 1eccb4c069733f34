// Fuzzes the project blob readers: the record walk over any bytes (all kinds
// and the kit kinds), a whole blob, the kit read and the framed stream. The
// pattern store of a version-7 blob is 38.5 MB, so the record walk is also
// fed directly, and blobs of the later versions, which store no steps,
// reach their records with a few hundred bytes. Every read must end with
// records that keep their own lengths and headers. Any crash, overrun, hang
// or broken invariant stops the run.

#include "FuzzSeeds.h"
#include "VXD/storage/ProjectBlob.h"
#include "VXD/storage/VXDProjectPreset.h"

#include "VXD/formats/PatternStreamLayout.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleRecordDefaults.h"

#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

using namespace NORVELL_VEXEL;

namespace ProjectBlobFuzz
{
enum Mode : uint8_t
{
    records = 0,        // the payload as records, all kinds
    kitRecords = 1,     // the payload as records, the kit kinds only
    wholeBlob = 2,      // the payload as a blob
    kitBlob = 3,        // the payload as a blob, read for a kit load
    framedStream = 4,   // the payload as a stream: a length, then a blob
    modeCount = 5
};
} // namespace ProjectBlobFuzz

namespace
{
void Require (bool condition)
{
    if (! condition)
        std::abort();
}

VXDProjectPreset& Project()
{
    static auto project = std::make_unique<VXDProjectPreset>();
    return *project;
}

void CheckRecords (const VXDProjectPreset& project)
{
    for (int instance = VXDProjectPreset::firstInstance; instance <= VXDProjectPreset::lastInstance; ++instance)
    {
        const std::span<const int16_t> record = project.GetStoredRecordWords (instance);
        if (record.empty())
            continue;
        const int kind = ModuleInstanceTable::GetKind (instance);
        Require ((int) record.size() == ModuleRecordDefaults::GetRecordWords (kind));
        Require (record[2] == (int16_t) record.size());
        Require (record[1] == (int16_t) ((kind << 8) | ModuleInstanceTable::GetNumber (instance)));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    using namespace ProjectBlobFuzz;
    const uint8_t mode = (uint8_t) (data[0] % modeCount);
    const std::span<const uint8_t> payload (data + 1, size - 1);
    VXDProjectPreset& project = Project();

    int64_t result = 0;
    switch (mode)
    {
        case records:
        case kitRecords:
        {
            bool damaged = false;
            result = project.ApplyRecords (payload, 0, mode == kitRecords, damaged);
            Require (result >= 0 && (size_t) result <= payload.size());
            Require (damaged || (size_t) result == payload.size());
            break;
        }
        case wholeBlob:
            result = project.ParseBlob (payload);
            break;
        case kitBlob:
            result = project.ParseGlobalRecords (payload);
            break;
        default:
        {
            juce::MemoryInputStream stream (payload.data(), payload.size(), false);
            result = project.Read (&stream);
            break;
        }
    }
    Require (result >= VXDProjectPreset::damagedRecords && result <= (int64_t) payload.size());
    CheckRecords (project);
    return 0;
}

// Seeds from the writer's output: the records of a project blob as it writes
// them (with changed values and old versions among them), and the same records
// behind the head and stepless pattern store of a later version.
void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    auto project = std::make_unique<VXDProjectPreset>();
    project->SetStoredRecordWord (1171, 4, 7000);
    project->SetStoredRecordWord (1161, 8, 123);
    project->SetStoredRecordWord (1173, 13, 3);
    const std::vector<uint8_t> blob = project->Serialize();
    const size_t recordsStart = ProjectBlob::headBytes + PatternStreamLayout::StoreBytes (ProjectBlob::currentVersion);
    const std::vector<uint8_t> recordBytes (blob.begin() + (std::ptrdiff_t) recordsStart, blob.end());

    using namespace ProjectBlobFuzz;
    for (uint8_t mode : { records, kitRecords })
    {
        std::vector<uint8_t> seed { mode };
        seed.insert (seed.end(), recordBytes.begin(), recordBytes.end());
        seeds.push_back (seed);
        // The kernel settings (the first record) written as version 2, the mixers as version 2.
        seed[2] = 2;
        seeds.push_back (seed);
    }

    constexpr uint8_t laterVersion = 8;
    std::vector<uint8_t> later (ProjectBlob::magic, ProjectBlob::magic + ProjectBlob::magicBytes);
    later.push_back (laterVersion);
    std::vector<uint8_t> store (PatternStreamLayout::StoreBytes (laterVersion), 0);
    for (size_t header = 0; header + 4 <= 64 * 4; header += 4)
    {
        store[header] = 2;      // resolution
        store[header + 1] = 16; // length
        store[header + 2] = 4;
        store[header + 3] = 4;
    }
    later.insert (later.end(), store.begin(), store.end());
    later.insert (later.end(), recordBytes.begin(), recordBytes.end());
    for (uint8_t mode : { wholeBlob, kitBlob })
    {
        std::vector<uint8_t> seed { mode };
        seed.insert (seed.end(), later.begin(), later.end());
        seeds.push_back (seed);
    }
    std::vector<uint8_t> framed { framedStream };
    const uint32_t length = (uint32_t) later.size();
    for (int i = 0; i < 4; ++i)
        framed.push_back ((uint8_t) (length >> (8 * i)));
    framed.insert (framed.end(), later.begin(), later.end());
    seeds.push_back (framed);
}
