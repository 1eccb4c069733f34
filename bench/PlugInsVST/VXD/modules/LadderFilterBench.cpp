// One 32-frame block of each ladder filter and of an effect slot, as the engine
// runs them: flush-to-zero on, a signal at the input.

#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleLibrary.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/filters/DualStereoFilterModule.h"
#include "VXD/modules/filters/DualStereoFilterWords.h"
#include "VXD/modules/filters/StereoFilterModule.h"
#include "VXD/modules/filters/StereoFilterWords.h"

#include "platform/win/ScopedFlushToZero.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
// Gives each filter bench the least a module needs to run without a host: globals, a filled
// dispatch table and one record. A bench writes its values into the record, runs ModuleInit on a
// state built from the same globals, and then times the block call alone. The globals keep the
// address of the dispatch member, so an Engine has to stay where it was built.
struct Engine
{
    std::unique_ptr<KernelGlobals> globals = std::make_unique<KernelGlobals>();
    ModuleDispatchTable dispatch;
    ModuleInstanceStorage<256> record;

    Engine()
    {
        const ModuleCatalogue* catalogue = &ModuleLibraryCatalogue::Get();
        globals->catalogue = catalogue;
        globals->dispatch = &dispatch;
        SetSampleRateConstants (*globals, 44100.0);
        // The library's kinds and the effect slot are registered by separate calls; the slot bench
        // needs both, as its nested Bypass is a library kind.
        ModuleLibrary::RegisterModuleKinds (dispatch, catalogue);
        EffectSlot::Register (dispatch, catalogue);
    }

    // A new view over the same header on each call, so values set through the temporary are in the
    // record that ModuleInit is given later.
    ModuleStateWords Values() { return ModuleStateWords (record.header); }
};

// The phase starts at 0 on each call. At 1000 Hz a cycle is 44.1 frames, so a block holds about
// 0.73 of one; replayed, the signal jumps from about -0.48 at frame 31 back to 0.
void FillSine (float* block, double hz)
{
    for (int i = 0; i < PortBuffer::blockFrames; ++i)
        block[i] = 0.5f * (float) std::sin (2.0 * M_PI * hz * i / 44100.0);
}
} // namespace

static void BM_StereoFilterBlock (benchmark::State& state)
{
    // Held until the function returns, so set-up and timed blocks share one floating-point mode.
    // Denormal numbers in a feedback path could otherwise slow the blocks and distort the result.
    const platform::ScopedFlushToZero flushToZero;
    Engine engine;
    engine.Values().SetFloat (StereoFilterWords::frequency, 0.5f);
    engine.Values().SetFloat (StereoFilterWords::resonance, 0.7f);
    StereoFilterState filter {};
    filter.Init (StereoFilterModule::kind, engine.globals.get());
    PortBuffer left { PortBuffer::layoutBlock }, right { PortBuffer::layoutBlock }, input { PortBuffer::layoutBlock };
    filter.SetOutput (0, &left);
    filter.SetOutput (1, &right);
    ModuleInit (filter, StereoFilterModule::kind, &engine.record.header, 0, *engine.globals);
    FillSine (input.values, 1000.0);
    const StereoFilterInputs inputs { input.values, input.values, 0.0f, 0.0f, 1.0f };
    for (auto _ : state)
    {
        StereoFilterModule::ProcessBlock (filter, inputs);
        benchmark::DoNotOptimize (left.values[31]);
    }
    // Items are frames, not blocks: the reported rate divided by 44100 tells how many times faster
    // than real time one filter runs.
    state.SetItemsProcessed (state.iterations() * PortBuffer::blockFrames);
}
BENCHMARK (BM_StereoFilterBlock);

static void BM_DualStereoFilterBlock (benchmark::State& state)
{
    const platform::ScopedFlushToZero flushToZero;
    Engine engine;
    for (int part = 0; part < DualStereoFilterWords::partCount; ++part)
    {
        // PartWord gives the start of a part's words and the field is an offset from it. Every
        // part gets the same values.
        engine.Values().SetFloat (DualStereoFilterWords::PartWord (part) + StereoFilterPartWords::frequency, 0.5f);
        engine.Values().SetFloat (DualStereoFilterWords::PartWord (part) + StereoFilterPartWords::resonance, 0.7f);
    }
    DualStereoFilterState filter {};
    filter.Init (DualStereoFilterModule::kind, engine.globals.get());
    ModuleInit (filter, DualStereoFilterModule::kind, &engine.record.header, 0, *engine.globals);
    float block[PortBuffer::blockFrames];
    FillSine (block, 1000.0);
    DualStereoFilterInput input;
    input.Add (0, block, block);
    input.Add (1, block, block);
    for (auto _ : state)
    {
        DualStereoFilterModule::ProcessBlock (filter, input);
        // This filter writes to arrays inside its own state, so no PortBuffer is bound; the value
        // read is the last frame of the fourth output.
        benchmark::DoNotOptimize (filter.outputs[3][31]);
    }
    state.SetItemsProcessed (state.iterations() * PortBuffer::blockFrames);
}
BENCHMARK (BM_DualStereoFilterBlock);

static void BM_EffectSlotBlock (benchmark::State& state)
{
    // The slot's own work: a nested Bypass and the dry/wet blend.
    const platform::ScopedFlushToZero flushToZero;
    Engine engine;
    // Declared after the engine and so destroyed before it. The globals point at these pools from
    // here on, which is why the slot is released by hand at the end, while both still exist.
    ModuleStatePools pools;
    pools.Create (engine.globals.get());
    engine.globals->statePools = &pools;
    engine.record.header.kind = (uint8_t) EffectSlot::effectKind;
    engine.record.dsp[EffectSlot::nestedKindByte] = (uint8_t) ModuleKinds::bypass;
    const float mix = 0.5f;
    // The mix lies at a byte offset in the record, so it is copied as bytes, with no need for
    // float alignment. At 0.5 both the dry and the wet side count in the blend.
    std::memcpy (&engine.record.dsp[EffectSlot::mixOffset], &mix, sizeof (mix));
    EffectContainer slot;
    slot.Init (EffectSlot::effectKind, engine.globals.get());
    PortBuffer left { PortBuffer::layoutBlock }, right { PortBuffer::layoutBlock }, input { PortBuffer::layoutBlock };
    EffectSlot::BindOutputs (slot, &left, &right);
    ModuleInit (slot, EffectSlot::effectKind, &engine.record.header, 0, *engine.globals);
    FillSine (input.values, 1000.0);
    PortBuffer* inputs[] { &input, &input };
    for (auto _ : state)
    {
        EffectSlot::Process (slot, inputs, nullptr, PortBuffer::blockFrames);
        benchmark::DoNotOptimize (left.values[31]);
    }
    state.SetItemsProcessed (state.iterations() * PortBuffer::blockFrames);
    ModuleRelease (slot);
}
BENCHMARK (BM_EffectSlotBlock);
