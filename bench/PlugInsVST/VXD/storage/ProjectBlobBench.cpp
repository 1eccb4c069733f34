// Cost of writing and reading a whole project blob (the 38.5 MB a project save
// or load moves), of the record walk as its input grows (it should grow
// linearly: every record is looked at once), and of a track program's blob.

#include "VXD/formats/PatternStreamLayout.h"
#include "VXD/storage/ProjectBlob.h"
#include "VXD/storage/VXDProgramPreset.h"
#include "VXD/storage/VXDProjectPreset.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
std::unique_ptr<VXDProjectPreset> ProjectWithContent()
{
    auto project = std::make_unique<VXDProjectPreset>();
    for (uint8_t pattern = 0; pattern < 16; ++pattern)
        for (uint8_t track = 0; track < 16; ++track)
            project->GetPatternReader().SetStepTrig (0, pattern, (uint8_t) (track * 4 % 64), track, 100, 128);
    project->SetStoredRecordWord (1171, 4, 7000);
    return project;
}

/** The records area of a written blob. */
std::vector<uint8_t> RecordBytes (VXDProjectPreset& project)
{
    const std::vector<uint8_t> blob = project.Serialize();
    const size_t start = ProjectBlob::headBytes + PatternStreamLayout::StoreBytes (ProjectBlob::currentVersion);
    return { blob.begin() + (std::ptrdiff_t) start, blob.end() };
}
} // namespace

static void BM_ProjectBlobWrite (benchmark::State& state)
{
    const auto project = ProjectWithContent();
    size_t bytes = 0;
    for (auto _ : state)
    {
        const std::vector<uint8_t> blob = project->Serialize();
        bytes = blob.size();
        benchmark::DoNotOptimize (blob.data());
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes);
}
BENCHMARK (BM_ProjectBlobWrite)->Unit (benchmark::kMillisecond);

static void BM_ProjectBlobRead (benchmark::State& state)
{
    const std::vector<uint8_t> blob = ProjectWithContent()->Serialize();
    auto project = std::make_unique<VXDProjectPreset>();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (project->ParseBlob (blob));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) blob.size());
}
BENCHMARK (BM_ProjectBlobRead)->Unit (benchmark::kMillisecond);

// The walk over n copies of a project's 20 records.
static void BM_ProjectRecordWalk (benchmark::State& state)
{
    auto project = std::make_unique<VXDProjectPreset>();
    const std::vector<uint8_t> once = RecordBytes (*project);
    std::vector<uint8_t> records;
    for (int64_t copy = 0; copy < state.range (0); ++copy)
        records.insert (records.end(), once.begin(), once.end());
    for (auto _ : state)
    {
        bool damaged = false;
        benchmark::DoNotOptimize (project->ApplyRecords (records, 0, false, damaged));
    }
    state.SetComplexityN (state.range (0));
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) records.size());
}
BENCHMARK (BM_ProjectRecordWalk)->RangeMultiplier (8)->Range (1, 1 << 12)->Complexity (benchmark::oN);

static void BM_ProgramBlobWriteAndRead (benchmark::State& state)
{
    auto program = std::make_unique<VXDProgramPreset> (1);
    auto read = std::make_unique<VXDProgramPreset> (1);
    for (auto _ : state)
    {
        const std::vector<uint8_t> blob = program->Serialize();
        read->Reset (true);
        benchmark::DoNotOptimize (read->Parse (blob));
    }
}
BENCHMARK (BM_ProgramBlobWriteAndRead)->Unit (benchmark::kMicrosecond);

// A new project reads the built-in default blob, pattern store included.
static void BM_ProjectPresetConstruction (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto project = std::make_unique<VXDProjectPreset>();
        benchmark::DoNotOptimize (project.get());
    }
}
BENCHMARK (BM_ProjectPresetConstruction)->Unit (benchmark::kMillisecond);
