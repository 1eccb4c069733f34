// Cost of moving kernel messages through a ring: one push and one pop of a
// 268-byte record, and a whole queue filled and drained as a block drains it.

#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/parameters/ParameterId.h"

#include <benchmark/benchmark.h>

using namespace NORVELL_VEXEL;

static void BM_KernelQueuePushPop (benchmark::State& state)
{
    // Each push is followed by its pop, so at most one message is waiting and the ring is never
    // near full, while its positions still advance through all the slots.
    KernelMessageQueue queue (1024);
    KernelMessage message = KernelMessage::MakeShort (18, 0x90, 60, 100);
    KernelMessage out;
    for (auto _ : state)
    {
        queue.Push (message.words);
        queue.Pop (out.words);
        benchmark::DoNotOptimize (out.words[1]);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_KernelQueuePushPop);

static void BM_KernelQueueFillAndDrain (benchmark::State& state)
{
    // The argument sets both the ring's size and the number of pushes in a pass, so the two runs
    // compare a small and a large ring at full load.
    const int slots = (int) state.range (0);
    KernelMessageQueue queue (slots);
    KernelMessage message = KernelMessage::MakeShort (18, 0x90, 60, 100);
    KernelMessage out;
    for (auto _ : state)
    {
        for (int i = 0; i < slots; ++i)
            queue.Push (message.words);
        // The drain ends with the Pop that finds nothing, so that last failed call is part of the
        // cost, and the next pass starts with an empty ring.
        while (queue.Pop (out.words))
            benchmark::DoNotOptimize (out.words[1]);
    }
    state.SetItemsProcessed (state.iterations() * slots);
}
BENCHMARK (BM_KernelQueueFillAndDrain)->Arg (1024)->Arg (4096);

static void BM_ProxySendParameter (benchmark::State& state)
{
    AudioKernelProxy proxy;
    KernelMessage out;
    for (auto _ : state)
    {
        // The command is taken out again at once, so the proxy's queue does not fill up however
        // many iterations run.
        proxy.SendParameter (ParameterIds::selectedDrumVolume, 0.5f, true, false, false, false, false);
        proxy.PopGuiCommand (out);
        benchmark::DoNotOptimize (out.words[2]);
    }
}
BENCHMARK (BM_ProxySendParameter);
