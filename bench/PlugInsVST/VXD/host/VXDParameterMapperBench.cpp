#include "VXD/host/VXDParameterMapper.h"

#include <benchmark/benchmark.h>

using namespace NORVELL_VEXEL;

// The kernel resolves every parameter it applies on the audio thread: one
// pass over the whole id space, as a project load applies it.
static void BM_ResolveEveryParameter (benchmark::State& state)
{
    VXDParameterMapper mapper;
    ParameterTargetList targets;
    int index = 0;
    float shown = 0.0f;
    int unit = 0;
    for (auto _ : state)
    {
        for (ParameterId id = 0; id < ParameterIds::count; ++id)
            mapper.ResolveParameter (id, 0.5f, targets, index, shown, unit);
        benchmark::DoNotOptimize (targets);
    }
    state.SetItemsProcessed (state.iterations() * ParameterIds::count);
}
BENCHMARK (BM_ResolveEveryParameter);

static void BM_FormatValue (benchmark::State& state)
{
    char text[64];
    float v = 0.0f;
    for (auto _ : state)
    {
        for (int unit = 0; unit < 20; ++unit)
            benchmark::DoNotOptimize (ParameterValueFormatter::Format (unit, v, text, sizeof (text)));
        v += 0.37f;
    }
}
BENCHMARK (BM_FormatValue);
