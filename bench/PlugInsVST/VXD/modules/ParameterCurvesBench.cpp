// Per-sample laws of the filters and oscillators: one 32-frame block's worth.

#include "VXD/modules/curves/PitchTables.h"
#include "VXD/modules/filters/LadderMath.h"

#include <benchmark/benchmark.h>

using namespace NORVELL_VEXEL;

// Sums the clipper over a fixed ramp from -4.8 to 4.5, which covers both signs, the nearly
// straight middle and the flattened ends. Adding up all 32 results and keeping the sum means that
// no call can be dropped.
static void BM_TanhSoftClipBlock (benchmark::State& state)
{
    float input[32];
    for (int i = 0; i < 32; ++i)
        input[i] = (float) (i - 16) * 0.3f;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (float x : input)
            sum += TanhSoftClip (x);
        benchmark::DoNotOptimize (sum);
    }
    state.SetItemsProcessed (state.iterations() * 32);
}
BENCHMARK (BM_TanhSoftClipBlock);

static void BM_SemitoneToRatio120Block (benchmark::State& state)
{
    // Runs from -59.2 to 55.5 semitones; all but -37, 0 and 37 lie between whole semitones, so
    // fractions are exercised too.
    float input[32];
    for (int i = 0; i < 32; ++i)
        input[i] = (float) (i - 16) * 3.7f;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (float x : input)
            sum += SemitoneToRatio120 (x);
        benchmark::DoNotOptimize (sum);
    }
    state.SetItemsProcessed (state.iterations() * 32);
}
BENCHMARK (BM_SemitoneToRatio120Block);
