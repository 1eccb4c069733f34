// Cost of one voice's module per 32-frame block, also as a share of the
// real-time budget of a block (725.6 us at 44.1 kHz, 333.3 us at 96 kHz):
// the counters "percent_44k" and "percent_96k" are that share, in percent, for one
// voice (the library prints an inverted rate with a seconds suffix: read the number).

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleLibrary.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/voice/KeyboardModule.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
/** One module instance with its own state, record and buffers, fed by constant sources. */
class BenchModule
{
public:
    // Each pair in columns is an index into the whole record, header included, and the raw value
    // to store there. An index must lie below 3 + GetWordCount (kind), because the write does not
    // check it.
    BenchModule (int kind, int instance, const std::vector<std::pair<int, int>>& columns)
        : kind (kind), globals (std::make_unique<KernelGlobals>())
    {
        globals->catalogue = &ModuleLibraryCatalogue::Get();
        // globals keeps a plain pointer to the table member, so this object must stay where it was
        // built: moving it would leave the pointer aimed at the old place.
        globals->dispatch = &table;
        ModuleLibrary::RegisterModuleKinds (table, globals->catalogue);
        SetSampleRateConstants (*globals, 44100.0);

        // Zero-filled, so a column the caller does not name reaches LoadRecord as 0.
        std::vector<int16_t> record ((size_t) (3 + ModuleKindTable::GetWordCount (kind)), 0);
        ModuleRecordHeader::WriteShort (record.data(), 0, ModuleKindTable::GetVersion (kind), kind, 0, (int) record.size());
        for (auto [column, raw] : columns)
            record[(size_t) column] = (int16_t) raw;
        // Built in place inside storage, which must be large and aligned enough for a ModuleSlot.
        // The slot lives in this object's memory and must not be deleted.
        slot = new (storage) ModuleSlot();
        slot->Init (kind, globals.get());
        engineRecord.header.Init (1, instance, globals.get());
        ModuleStateWords words (engineRecord.header);
        ModuleParameterHandlers::LoadRecord (record.data(), (int) record.size(), words, ModuleHandlerContext::FromGlobals (*globals));
        // outputs has room for 15 buffers, so a kind's outputCount may not exceed that.
        for (int port = 0; port < slot->outputCount; ++port)
        {
            // Audio stands as the kind if the lookup leaves portKind alone, which then decides
            // between a block buffer and a four-value one.
            PortKind portKind = PortKind::Audio;
            ModuleKindTable::GetOutputPortKind (kind, port, portKind);
            outputs[port] = PortBuffer (ModuleKindTable::IsBufferPort (portKind) ? PortBuffer::layoutBlock : PortBuffer::layoutFourValues);
            outputs[port].referenceCount = 1;
            slot->SetOutput (port, &outputs[port]);
        }
        // At least one entry, so that counts.data() points at a real element even for a kind
        // without inputs.
        counts.assign ((size_t) std::max (1, ModuleKindTable::GetInputCount (kind)), 0);
    }

    /** Connects a constant control source (or a 32-sample audio source) to an input. */
    void Connect (int input, float value, bool audio = false, int mode = ModuleConnectionEntry::modeWithoutBase)
    {
        // Held through unique_ptr so that each buffer keeps its address when the vector grows;
        // sources stores the raw pointers.
        sourceBuffers.push_back (std::make_unique<PortBuffer> (audio ? PortBuffer::layoutBlock : PortBuffer::layoutFourValues));
        // An audio source is a ramp that repeats every 8 samples: with value 0.5 it runs from -0.5
        // (i = 0) up to 0.375 (i = 7). A control source holds the same value throughout.
        for (int i = 0; i < 32; ++i)
            sourceBuffers.back()->values[i] = audio ? value * (float) ((i % 8) - 4) / 4.0f : value;
        ModuleConnectionEntry entry;
        entry.word = BitSetField (0, (uint32_t) mode, ModuleConnectionEntry::modeField);
        entry.amount = 16256;
        connections.push_back (entry);
        sources.push_back (sourceBuffers.back().get());
        // Only this count records which input a connection belongs to; the entry and its source
        // are simply appended. Calls therefore have to go in ascending input order, as the
        // benchmarks below do.
        ++counts[(size_t) input];
    }

    void Init() { ModuleInit (*slot, kind, &engineRecord.header, 3, *globals); }
    void Process() { ModuleProcessVoice (*slot, connections.data(), sources.data(), counts.data()); }

    const int kind;
    std::unique_ptr<KernelGlobals> globals;
    ModuleDispatchTable table;
    alignas (16) uint8_t storage[4096] {};
    ModuleSlot* slot = nullptr;
    ModuleInstanceStorage<512> engineRecord;
    PortBuffer outputs[15];
    std::vector<std::unique_ptr<PortBuffer>> sourceBuffers;
    std::vector<ModuleConnectionEntry> connections;
    std::vector<PortBuffer*> sources;
    std::vector<uint8_t> counts;
};

// One iteration is one 32-frame block. Sources must be connected beforehand. The 64 untimed blocks
// (2048 frames, about 46 ms at 44.1 kHz) let the module get past its first blocks before timing
// starts.
void Run (benchmark::State& state, BenchModule& module)
{
    module.Init();
    for (int warm = 0; warm < 64; ++warm)
        module.Process();
    for (auto _ : state)
    {
        module.Process();
        // The sample and the memory clobber make the output count as used, so the compiler cannot
        // drop the processing.
        benchmark::DoNotOptimize (module.outputs[0].values[0]);
        benchmark::ClobberMemory();
    }
    // kIsRate divides the value by the measured time and kInvert turns the quotient over, which is
    // why the 100 is a divisor here. For 1000 blocks in 7.256 ms: 0.7256 s / 100 = 0.007256, over
    // 0.007256 s is 1, inverted 1 percent.
    const double blocks = (double) state.iterations();
    // Elapsed time over the blocks' real-time length, times 100.
    state.counters["percent_44k"] = benchmark::Counter (blocks * 32.0 / 44100.0 / 100.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Only the budget changes: the module still runs with the 44100 Hz constants, so this figure
    // is percent_44k times 96000 / 44100, about 2.18.
    state.counters["percent_96k"] = benchmark::Counter (blocks * 32.0 / 96000.0 / 100.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

// Nothing is connected, so the input counts stay 0 and the connection and source lists are empty.
static void BM_KeyboardVoice (benchmark::State& state)
{
    BenchModule keyboard (2, 0, { { 9, 127 }, { 10, 60 }, { 11, 16256 }, { 17, 127 }, { 19, 12000 }, { 23, 1 } });
    keyboard.Init();
    KeyboardModule::SetNoteAndVelocity (*keyboard.slot, 64, 100);
    Run (state, keyboard);
}
BENCHMARK (BM_KeyboardVoice);

/** Arguments: model, wave code, audio-rate pitch (0 or 1). */
static void BM_OscillatorVoice (benchmark::State& state)
{
    const int model = (int) state.range (0);
    const int wave = (int) state.range (1);
    BenchModule oscillator (3, 1, { { 5, model }, { 8, 6000 }, { 9, 8128 }, { 10, 8128 }, { 12, wave }, { 13, 11 }, { 14, 11 },
                                    { 15, 11 }, { 20, 1 }, { 21, 9000 }, { 22, 5000 } });
    // With the third argument at 1 the source is the 8-sample ramp from -0.1 to 0.075 in a block
    // buffer, otherwise a constant 0.1.
    oscillator.Connect (0, 0.1f, state.range (2) != 0);
    oscillator.Connect (1, 0.8f);
    oscillator.Connect (2, 0.05f);
    state.SetLabel ("model " + std::to_string (model) + " wave " + std::to_string (wave) + (state.range (2) != 0 ? " audio-rate pitch" : ""));
    Run (state, oscillator);
}
BENCHMARK (BM_OscillatorVoice)
    ->Args ({ 0, 0, 0 })   // saw, differentiated parabola
    ->Args ({ 5, 0, 0 })   // saw, step corrections
    ->Args ({ 5, 1, 0 })   // pulse, step corrections
    ->Args ({ 2, 0, 0 })   // saw with drift and tone filter
    ->Args ({ 5, 2, 0 })   // sine recursion
    ->Args ({ 3, 3, 0 })   // triangle
    ->Args ({ 7, 7, 0 })   // tri-saw
    ->Args ({ 1, 10, 0 })  // pink noise
    ->Args ({ 5, 0, 1 });  // saw with an audio-rate pitch

static void BM_EnvelopeVoice (benchmark::State& state)
{
    // A long attack so that the segment runs throughout.
    BenchModule envelope (6, 14, { { 8, 16256 }, { 9, 12000 }, { 10, 12000 }, { 11, 8000 }, { 12, 6000 }, { 13, 16256 }, { 16, 6000 },
                                   { 19, 6000 } });
    envelope.Connect (0, 1.0f);
    envelope.Connect (1, 0.1f);
    envelope.Connect (5, 0.8f);
    Run (state, envelope);
}
BENCHMARK (BM_EnvelopeVoice);

static void BM_VcaVoice (benchmark::State& state)
{
    BenchModule vca (7, 20, { { 7, 6000 }, { 8, 16256 }, { 9, 9000 } });
    // The signal input gets the ramp, the others constants. Input 2 is skipped, so its count stays
    // 0 and the next source belongs to input 3.
    vca.Connect (0, 0.5f, true);
    vca.Connect (1, 0.7f);
    vca.Connect (3, 0.1f);
    Run (state, vca);
}
BENCHMARK (BM_VcaVoice);

static void BM_LfoVoice (benchmark::State& state)
{
    BenchModule lfo (8, 22, { { 8, 9000 }, { 9, 2 }, { 10, 8128 }, { 14, 3000 } });
    lfo.Connect (0, 1.0f);
    lfo.Connect (2, 0.1f);
    Run (state, lfo);
}
BENCHMARK (BM_LfoVoice);
