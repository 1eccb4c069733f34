// Cost of saving and loading the whole pattern store (the 38.5 MB version-7 stream a
// project save or load moves), and of the lane scan the kernel makes at a pattern change.

#include "VXD/formats/PatternStreamLayout.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
// Puts one trig and one lane value into every pair of 16 patterns and 16 tracks, so the store is
// not empty but still sparsely filled.
std::unique_ptr<VXDPatternRecallInfoReader> ReaderWithContent()
{
    auto reader = std::make_unique<VXDPatternRecallInfoReader>();
    for (uint8_t pattern = 0; pattern < 16; ++pattern)
        for (uint8_t track = 0; track < 16; ++track)
        {
            // Tracks 0 to 15 give steps 0, 4, 8 up to 60, so each track has its own step and the
            // modulo never wraps.
            reader->SetStepTrig (0, pattern, (uint8_t) (track * 4 % 64), track, 100, 128);
            reader->SetLaneValue ((uint8_t) (track * 2), 0, pattern, track, 3, 1, 0.5f);
        }
    return reader;
}
} // namespace

static void BM_PatternStoreWriteVersion7 (benchmark::State& state)
{
    const auto reader = ReaderWithContent();
    // Sized for the whole store before the loop, so the allocation is not timed.
    std::vector<uint8_t> buffer (PatternStreamLayout::StoreBytes (PatternStreamLayout::currentVersion));
    for (auto _ : state)
    {
        // Back to 0 in each round; otherwise the next write would go on from where the last one
        // ended.
        size_t position = 0;
        benchmark::DoNotOptimize (reader->WritePatternStore (buffer, position));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) buffer.size());
}
BENCHMARK (BM_PatternStoreWriteVersion7)->Unit (benchmark::kMillisecond);

static void BM_PatternStoreReadVersion7 (benchmark::State& state)
{
    const auto source = ReaderWithContent();
    std::vector<uint8_t> buffer (PatternStreamLayout::StoreBytes (PatternStreamLayout::currentVersion));
    size_t written = 0;
    // Written once outside the loop, so only the reading is timed. The target is a second reader,
    // reused in each round, which leaves its construction out too.
    source->WritePatternStore (buffer, written);

    auto reader = std::make_unique<VXDPatternRecallInfoReader>();
    for (auto _ : state)
    {
        size_t position = 0;
        benchmark::DoNotOptimize (reader->ReadPatternStore (PatternStreamLayout::currentVersion, buffer, position));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) buffer.size());
}
BENCHMARK (BM_PatternStoreReadVersion7)->Unit (benchmark::kMillisecond);

// The kernel asks this for 16 tracks x 39 lanes when the playing pattern changes.
static void BM_PatternLaneHasDataAllLanes (benchmark::State& state)
{
    const auto reader = ReaderWithContent();
    for (auto _ : state)
    {
        // The sum makes every answer count, so no call can be optimised away. Pattern 7 holds
        // content on each track, and the scan meets it among lanes that were never set. The
        // uint8_t lane counter needs laneCodeCount to be at most 255, or the loop would not end.
        int used = 0;
        for (uint8_t track = 0; track < 16; ++track)
            for (uint8_t lane = 0; lane < PatternStep::laneCodeCount; ++lane)
                used += reader->LaneHasData (0, 7, track, lane) ? 1 : 0;
        benchmark::DoNotOptimize (used);
    }
}
BENCHMARK (BM_PatternLaneHasDataAllLanes)->Unit (benchmark::kMicrosecond);
