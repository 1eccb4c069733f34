// One 32-frame block of the voice filter in each of its models and types and
// of the multimode filter, as the engine runs them (flush-to-zero on, a signal
// at the input); and the effect container's handler dispatch, which the kernel
// runs on the audio thread for every effect edit and load.

#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleLibrary.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/filters/FilterModule.h"
#include "VXD/modules/filters/MultiModeFilterModule.h"
#include "VXD/modules/filters/MultiModeFilterWords.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"

#include "platform/win/ScopedFlushToZero.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
// The tables a filter needs, without the delay arena and state pools that effects use. The globals
// keep the address of the dispatch member, so an Engine has to stay where it was built.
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
        ModuleLibrary::RegisterModuleKinds (dispatch, catalogue);
    }
};

// The block is filled once and reused in every iteration, so no sine is computed on the clock. At
// 1000 Hz its 32 frames hold about 0.73 of a cycle.
void FillSine (float* block, double hz)
{
    for (int i = 0; i < PortBuffer::blockFrames; ++i)
        block[i] = 0.5f * (float) std::sin (2.0 * M_PI * hz * i / 44100.0);
}

// Type 7 is tested first because it has the same label on every model, model 0 included.
const char* FilterLabel (int model, int type)
{
    if (type == 7)
        return "type 7 sections";
    return model == 0 ? "light ladder" : "oversampled ladder";
}
} // namespace

static void BM_FilterBlock (benchmark::State& state)
{
    const int model = (int) state.range (0);
    const int type = (int) state.range (1);
    const platform::ScopedFlushToZero flushToZero;
    // A new engine for each run keeps one model's state out of the next model's result.
    Engine engine;
    engine.record.header.Init (1, 10, engine.globals.get());
    // Three header words come before the values, so stored[3] is the first value and stored[5],
    // the model, is the third.
    std::vector<int16_t> stored ((size_t) (3 + ModuleKindTable::GetWordCount (FilterModule::kind)), 0);
    // The version comes from the same table as the word count that sized the record, so the header
    // agrees with the values behind it.
    ModuleRecordHeader::WriteShort (stored.data(), 0, ModuleKindTable::GetVersion (FilterModule::kind), FilterModule::kind, 0,
                                    (int) stored.size());
    stored[5] = (int16_t) model;
    stored[7] = 10000;  // frequency
    stored[8] = 9000;   // resonance
    stored[9] = 8128;   // fine tune
    stored[10] = 8128;  // notch
    stored[11] = (int16_t) type;
    // Loading goes through the regular handler, which turns the stored integers into the state
    // words. It has to come before ModuleInit, which starts the filter from them.
    ModuleParameterHandlers::LoadRecord (stored.data(), (int) stored.size(), ModuleStateWords (engine.record.header),
                                         ModuleHandlerContext::FromGlobals (*engine.globals));

    FilterState filter {};
    filter.Init (FilterModule::kind, engine.globals.get());
    PortBuffer output { PortBuffer::layoutBlock }, input { PortBuffer::layoutBlock };
    // The reference is set by hand because no connection is made here that would take one.
    output.referenceCount = 1;
    filter.SetOutput (0, &output);
    ModuleInit (filter, FilterModule::kind, &engine.record.header, 0, *engine.globals);
    FillSine (input.values, 1000.0);
    ModuleConnectionEntry entry {};
    // One connection at the amount 16256 carries the signal; the entry's other fields stay zero.
    entry.amount = 16256;
    PortBuffer* sources[] { &input };
    // There is one count for each input, and only input 0 has a connection. Raising a count needs
    // as many more elements in the entries and the sources, since both are read by these numbers.
    const uint8_t counts[FilterModule::inputCount] { 1, 0, 0, 0 };
    for (auto _ : state)
    {
        ModuleProcessVoice (filter, &entry, sources, counts);
        benchmark::DoNotOptimize (output.values[31]);
    }
    state.SetItemsProcessed (state.iterations() * PortBuffer::blockFrames);
    state.SetLabel (FilterLabel (model, type));
}
// (model, type): the light ladder's types, the oversampled models with their own
// constants, the type-7 sections on three models, and a model without constants.
// Every model with laws of its own, each in every type.
BENCHMARK (BM_FilterBlock)->ArgsProduct ({ { 0, 1, 2, 3, 7 }, { 0, 1, 2, 3, 4, 5, 6, 7 } });

static void BM_MultiModeFilterBlock (benchmark::State& state)
{
    // 0: low-pass, 1: band-pass, 2: bypassed (the filter keeps running).
    const int variant = (int) state.range (0);
    const platform::ScopedFlushToZero flushToZero;
    Engine engine;
    // The values are written directly in the form the filter reads, with no stored record or
    // handler between, and before ModuleInit is given the header.
    ModuleStateWords values (engine.record.header);
    values.SetFloat (MultiModeFilterWords::cutoff, 2000.0f);
    values.SetFloat (MultiModeFilterWords::resonance, 0.6f);
    // The word is 0 for band-pass and 1 for the other two variants, the reverse of what its name
    // suggests.
    values.SetInt (MultiModeFilterWords::bandPassMode, variant == 1 ? 0 : 1);
    values.SetInt (MultiModeFilterWords::bypass, variant == 2 ? 1 : 0);
    MultiModeFilterState filter {};
    filter.Init (MultiModeFilterModule::kind, engine.globals.get());
    PortBuffer left { PortBuffer::layoutBlock }, right { PortBuffer::layoutBlock }, input { PortBuffer::layoutBlock };
    filter.SetOutput (0, &left);
    filter.SetOutput (1, &right);
    ModuleInit (filter, MultiModeFilterModule::kind, &engine.record.header, 0, *engine.globals);
    FillSine (input.values, 1000.0);
    MultiModeFilterInputs inputs;
    // Both channels read the same buffer, while the outputs are separate, so the block is
    // processed in stereo with equal input.
    inputs.left = inputs.right = input.values;
    for (auto _ : state)
    {
        MultiModeFilterModule::ProcessBlock (filter, inputs);
        benchmark::DoNotOptimize (left.values[31]);
    }
    state.SetItemsProcessed (state.iterations() * PortBuffer::blockFrames);
    state.SetLabel (variant == 0 ? "low-pass" : variant == 1 ? "band-pass" : "bypassed");
}
BENCHMARK (BM_MultiModeFilterBlock)->Arg (0)->Arg (1)->Arg (2);

static void BM_EffectContainerSet (benchmark::State& state)
{
    // A knob of a nested kind: the container's SET passes it to the kind's.
    const int kind = (int) state.range (0);
    std::vector<int16_t> record ((size_t) EffectSlotRecord::lengthWords);
    InitEffectRecordForType (kind, 0, 0, record);
    ModuleInstanceStorage<256> values;
    // A default context is enough: the handlers work on the record and the state words, and no
    // Engine is built for this benchmark.
    const ModuleHandlerContext context;
    // The load puts the nested kind into the container's values. SET depends on that, as it has to
    // know which kind to pass the edit to.
    ModuleParameterHandlers::Load (ModuleKinds::effect, record.data(), (int) record.size(), ModuleStateWords (values.header),
                                   context);
    // The column belongs to the kind: 19 for the chorus and 13 for anything else, so another kind
    // in the argument list needs its own case here.
    const int column = kind == ModuleKinds::chorus ? 19 : 13;  // the chorus rate, the leslie's speed
    int raw = 0;
    for (auto _ : state)
    {
        ParameterReport report;
        ModuleParameterHandlers::Set (ModuleKinds::effect, raw, column, report, ModuleStateWords (values.header), context);
        // The raw value stays within 0 to 16256: after 16199 comes 16296 - 16257 = 39. As 97 and
        // 16257 share no factor, all values are visited before one repeats, and each SET brings a
        // change.
        raw = (raw + 97) % 16257;
        benchmark::DoNotOptimize (report);
    }
    state.SetLabel (ModuleKindTable::GetName (kind));
}
BENCHMARK (BM_EffectContainerSet)->Arg (ModuleKinds::chorus)->Arg (ModuleKinds::mdaLeslie);

static void BM_EffectContainerLoad (benchmark::State& state)
{
    const int kind = (int) state.range (0);
    std::vector<int16_t> record ((size_t) EffectSlotRecord::lengthWords);
    // The record is built once, for channel 18, so only its loading is timed.
    InitEffectRecordForType (kind, 18, 0, record);
    // The same values are loaded over and over, so from the second iteration on each load
    // overwrites those of the one before.
    ModuleInstanceStorage<256> values;
    const ModuleHandlerContext context;
    for (auto _ : state)
    {
        ModuleParameterHandlers::Load (ModuleKinds::effect, record.data(), (int) record.size(), ModuleStateWords (values.header),
                                       context);
        benchmark::DoNotOptimize (values.dsp[0]);
    }
    state.SetLabel (ModuleKindTable::GetName (kind));
}
BENCHMARK (BM_EffectContainerLoad)->Arg (ModuleKinds::paramEq)->Arg (ModuleKinds::vocalFilter)->Arg (ModuleKinds::bypass);
