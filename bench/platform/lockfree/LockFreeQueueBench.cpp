// Cost of the controller-event ring: one 4-integer record in and out.

#include "platform/lockfree/CALockFreeQueueExt.h"
#include "VXD/parameters/ParameterId.h"

#include <benchmark/benchmark.h>

using NORVELL_VEXEL::CALockFreeQueueExt;

static void BM_ControllerEventPushPop (benchmark::State& state)
{
    CALockFreeQueueExt queue (1024, 4, -1);
    const int32_t event[4] = { 2, NORVELL_VEXEL::ParameterIds::pad, 0x7f3c90, 0 };
    int32_t out[4] {};
    for (auto _ : state)
    {
        // Each push is followed at once by its pop, so the ring never holds more than one record
        // and the figure leaves out the cost of a full queue. One item is one such pair.
        queue.Push (event);
        queue.Pop (out);
        benchmark::DoNotOptimize (out[2]);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_ControllerEventPushPop);
