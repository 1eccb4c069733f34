// One 32-frame block of each level and timbre effect (as an effect slot runs
// its nested kind) and of each mixer, modulator and physical model (as a voice
// runs it), flush-to-zero on and noise at the inputs; and each kind's Init and
// Release, which the engine runs when a voice starts or a program is built.

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleLibrary.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/PortBuffer.h"

#include "platform/win/ScopedFlushToZero.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
namespace K = ModuleKinds;

/** Full-scale white noise, the same run every time. */
void FillNoise (float* block, uint32_t& seed)
{
    for (int i = 0; i < PortBuffer::blockFrames; ++i)
    {
        // Unsigned arithmetic wraps at 2^32 by definition, which the generator relies on. The seed
        // is passed by reference, so the next block carries on where this one stopped.
        seed = seed * 196314165u + 907633515u;
        // Read as signed, the seed spans -2^31 to 2^31 - 1, and the factor is about 1 / 2^31:
        // 0x40000000 gives 0.5 and 0xC0000000 gives -0.5.
        block[i] = (float) (int32_t) seed * 4.656613e-10f;
    }
}

/** One instance of a kind with its state, its record (the kind's columns as given) and its buffers. */
class BenchInstance
{
public:
    // Builds everything up to, but not including, ModuleInit: the caller connects any noise and
    // then calls Init. The raw columns go into a short record first, and the parameter handlers
    // turn that into the engine record the module runs from.
    BenchInstance (int kind, int instance, const std::vector<std::pair<int, int>>& columns)
        : kind (kind), globals (std::make_unique<KernelGlobals>())
    {
        globals->catalogue = &ModuleLibraryCatalogue::Get();
        globals->dispatch = &table;
        ModuleLibrary::RegisterModuleKinds (table, globals->catalogue);
        SetSampleRateConstants (*globals, 44100.0);

        // Three header words come before the kind's own words, and column numbers count from the
        // start of the record: column 7 is the fifth word after the header.
        std::vector<int16_t> record ((size_t) (3 + ModuleKindTable::GetWordCount (kind)), 0);
        ModuleRecordHeader::WriteShort (record.data(), 0, ModuleKindTable::GetVersion (kind), kind, 0, (int) record.size());
        // A column beyond the kind's record is dropped without a message, and so is a negative
        // one, which becomes a huge size_t. Columns not given stay 0.
        for (auto [column, raw] : columns)
            if ((size_t) column < record.size())
                record[(size_t) column] = (int16_t) raw;
        const ModuleKindFunctions* functions = table.Find (kind);
        // The slot is constructed at the front of this zeroed block, which is sized from the
        // kind's registered state plus 64 spare bytes. The vector must not be resized afterwards,
        // or slot would point at freed memory.
        storage.assign (functions != nullptr ? functions->stateSize + 64 : 4096, 0);
        slot = new (storage.data()) ModuleSlot();
        slot->Init (kind, globals.get());
        engineRecord.header.Init (1, instance, globals.get());
        // The handler context is taken from the globals, so the catalogue, the table and the
        // sample-rate constants are set before this call.
        ModuleParameterHandlers::LoadRecord (record.data(), (int) record.size(), ModuleStateWords (engineRecord.header),
                                             ModuleHandlerContext::FromGlobals (*globals));
        // There are two buffers, so at most ports 0 and 1 are bound, whatever the kind's output
        // count.
        for (int port = 0; port < slot->outputCount && port < 2; ++port)
        {
            outputs[port].referenceCount = 1;
            slot->SetOutput (port, &outputs[port]);
        }
        // One count per input, and at least one entry, so that data() points at a real byte even
        // for a kind without inputs.
        counts.assign ((size_t) std::max (1, ModuleKindTable::GetInputCount (kind)), 0);
        // All blocks exist before any pointer to them is handed out, and the vector keeps its size
        // from then on. One seed runs through all sixteen, so their contents differ, yet each
        // instance gets the same set.
        noise.assign ((size_t) noiseBlocks, PortBuffer (PortBuffer::layoutBlock));
        for (PortBuffer& block : noise)
            FillNoise (block.values, seed);
    }

    /** Noise into a voice input, added to the ones before. */
    void ConnectNoise (int input)
    {
        // Connections and sources are flat parallel lists, and only counts tells how many entries
        // belong to each input. Connect inputs in ascending order, as the noiseInputs lists do;
        // input has to be below the kind's input count.
        ModuleConnectionEntry entry;
        entry.word = BitSetField (0, (uint32_t) ModuleConnectionEntry::modeWithoutBase, ModuleConnectionEntry::modeField);
        entry.amount = 16256;
        connections.push_back (entry);
        // The size is read after the push, so the first connection starts on noise[1] and the
        // second on noise[2]. Sixteen blocks thus allow fifteen connections.
        sources.push_back (&noise[connections.size()]);
        ++counts[(size_t) input];
    }

    int Init() { return ModuleInit (*slot, kind, &engineRecord.header, 0, *globals); }
    void Release() { ModuleRelease (*slot); }

    /** One block; each input then moves on to another block of noise, so that no kind sees the same block twice in a row. */
    void Voice()
    {
        // The turn counter goes up once per source, and the source's index is added to it. With
        // two sources and turn at 2, the call leaves turn at 4 and the sources on noise[3] and
        // noise[5]; each input moves on two blocks per call.
        ModuleProcessVoice (*slot, connections.data(), sources.data(), counts.data());
        for (size_t i = 0; i < sources.size(); ++i)
            sources[i] = &noise[(size_t) ((++turn + (int) i) % noiseBlocks)];
    }

    void Effect()
    {
        // Two neighbouring noise blocks form the pair, so the second input of one call is the
        // first input of the next. At turn 15 the pair is blocks 15 and 0.
        ++turn;
        PortBuffer* pair[] { &noise[(size_t) (turn % noiseBlocks)], &noise[(size_t) ((turn + 1) % noiseBlocks)] };
        ModuleDispatch::ProcessEffect (*slot, pair, PortBuffer::blockFrames);
    }

    static constexpr int noiseBlocks = 16;

    const int kind;
    std::unique_ptr<KernelGlobals> globals;
    ModuleDispatchTable table;
    std::vector<uint8_t> storage;
    ModuleSlot* slot = nullptr;
    ModuleInstanceStorage<512> engineRecord;
    PortBuffer outputs[2] { PortBuffer { PortBuffer::layoutBlock }, PortBuffer { PortBuffer::layoutBlock } };
    std::vector<PortBuffer> noise;
    int turn = 0;
    std::vector<ModuleConnectionEntry> connections;
    std::vector<PortBuffer*> sources;
    std::vector<uint8_t> counts;
    uint32_t seed = 12345u;
};

// The label does more than name the run: an empty one marks a kind that is not an effect, and
// BM_InitAndRelease chooses its set-up by that. Only the pointer is kept, so labels have to be
// string literals.
struct Variant
{
    const char* label;
    std::vector<std::pair<int, int>> columns;
};

/** The effects' variants: the modes and knees that take different paths. */
Variant EffectVariant (int kind, int variant)
{
    switch (kind)
    {
        case K::bitCrusher: return { "3 bits, hold 33", { { 9, 2 }, { 10, 4 } } };
        // The variant number is both the choice of label and the raw value of column 11, so the
        // two have to stay in step.
        case K::distortion: return { variant == 0 ? "mode 0" : variant == 1 ? "mode 1" : variant == 2 ? "mode 2, oversampled" : "mode 3",
                                     { { 10, 12000 }, { 11, variant } } };
        case K::compressor: return { "threshold -30 dB, ratio 10", { { 9, 6500 }, { 10, 13000 } } };
        case K::mdaDegrade: return { "defaults", {} };
        case K::mdaRoundPanner: return { "fast motion", { { 8, 16256 } } };
        case K::mdaSubBass: return { variant == 0 ? "type 1" : "key oscillator", { { 7, variant == 0 ? 0 : 16256 }, { 9, 4000 } } };
        case K::mdaLimiter: return { variant == 0 ? "hard knee" : "soft knee", { { 7, 6000 }, { 11, variant == 0 ? 0 : 16256 } } };
        // Any kind without a case gets the empty label and no columns. A new effect needs a case
        // with a label that is not empty, or BM_InitAndRelease would set it up as a voice module.
        default: return { "", {} };
    }
}

/** Each voice module as the test voices set it, its inputs fed with noise. */
struct VoiceSetUp
{
    int instance;
    std::vector<std::pair<int, int>> columns;
    std::vector<int> noiseInputs;
};

// The columns go to the BenchInstance constructor and the noise inputs to ConnectNoise, one call
// each. A kind without a case runs with instance 0, no columns and no noise.
VoiceSetUp VoiceModule (int kind)
{
    switch (kind)
    {
        case K::miniMixer: return { 24, { { 7, 8128 }, { 8, 8128 } }, { 0, 1 } };
        case K::ringMod: return { 28, { { 7, 16256 }, { 13, 8128 } }, { 1 } };
        case K::bodShift: return { 30, { { 9, 3 }, { 10, 11379 }, { 11, 0 } }, { 0 } };
        case K::cvModulator: return { 38, { { 7, 8128 }, { 8, 8128 } }, { 0 } };
        case K::karplusStrong: return { 42, { { 7, 16256 }, { 8, 2000 }, { 9, 6400 }, { 10, 2 } }, { 0 } };
        case K::springMass: return { 44, { { 7, 0 }, { 8, 4 }, { 9, 7800 }, { 11, 13000 }, { 13, 16256 } }, { 0 } };
        default: return { 0, {}, {} };
    }
}

// Call it after the loop, and only where one iteration is one 32-frame block. The rate flag
// divides the value by the time and the invert flag turns the quotient over, which leaves time
// over length times 100. A block lasts about 725.6 µs, so one that takes 7.256 µs reads as 1.
void RealTimeShare (benchmark::State& state)
{
    // Elapsed time over the blocks' real-time length, times 100.
    state.counters["percent_44k"] = benchmark::Counter ((double) state.iterations() * 32.0 / 44100.0 / 100.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

/** Arguments: kind, variant. */
static void BM_LevelEffectBlock (benchmark::State& state)
{
    const platform::ScopedFlushToZero flushToZero;
    const int kind = (int) state.range (0);
    const Variant variant = EffectVariant (kind, (int) state.range (1));
    BenchInstance effect (kind, 0, variant.columns);
    effect.Init();
    // These 64 blocks are 2048 frames, about 46 ms, so the timed blocks start from a state that
    // has already run on noise and not from a freshly initialised one.
    for (int warm = 0; warm < 64; ++warm)
        effect.Effect();
    for (auto _ : state)
    {
        effect.Effect();
        // The read value and the memory barrier keep the compiler from dropping output writes that
        // nothing else in the loop uses.
        benchmark::DoNotOptimize (effect.outputs[0].values[31]);
        benchmark::ClobberMemory();
    }
    RealTimeShare (state);
    state.SetLabel (std::string (ModuleKindTable::GetName (kind)) + ", " + variant.label);
}
// Each pair is a kind and a variant that EffectVariant must know; kinds whose case ignores the
// variant are listed once, with 0.
BENCHMARK (BM_LevelEffectBlock)
    ->Args ({ K::bitCrusher, 0 })
    ->Args ({ K::distortion, 0 })->Args ({ K::distortion, 1 })->Args ({ K::distortion, 2 })->Args ({ K::distortion, 3 })
    ->Args ({ K::compressor, 0 })
    ->Args ({ K::mdaDegrade, 0 })
    ->Args ({ K::mdaRoundPanner, 0 })
    ->Args ({ K::mdaSubBass, 0 })->Args ({ K::mdaSubBass, 1 })
    ->Args ({ K::mdaLimiter, 0 })->Args ({ K::mdaLimiter, 1 });

static void BM_VoiceModuleBlock (benchmark::State& state)
{
    const platform::ScopedFlushToZero flushToZero;
    const int kind = (int) state.range (0);
    const VoiceSetUp setUp = VoiceModule (kind);
    BenchInstance module (kind, setUp.instance, setUp.columns);
    // Voice passes these lists to the module on every block, so they are complete before the
    // warm-up begins.
    for (const int input : setUp.noiseInputs)
        module.ConnectNoise (input);
    module.Init();
    for (int warm = 0; warm < 64; ++warm)
        module.Voice();
    for (auto _ : state)
    {
        module.Voice();
        benchmark::DoNotOptimize (module.outputs[0].values[31]);
        benchmark::ClobberMemory();
    }
    RealTimeShare (state);
    state.SetLabel (ModuleKindTable::GetName (kind));
}
BENCHMARK (BM_VoiceModuleBlock)
    ->Arg (K::miniMixer)->Arg (K::ringMod)->Arg (K::bodShift)->Arg (K::cvModulator)->Arg (K::karplusStrong)->Arg (K::springMass);

/** Init then Release of one instance, as a voice start and its end run them. */
static void BM_InitAndRelease (benchmark::State& state)
{
    const int kind = (int) state.range (0);
    // A label that is not empty means EffectVariant knows the kind. Otherwise the instance number
    // and columns come from VoiceModule; its noise inputs are not needed, as no block is processed
    // here.
    const bool effect = EffectVariant (kind, 0).label[0] != 0;
    BenchInstance module (kind, effect ? 0 : VoiceModule (kind).instance,
                          effect ? EffectVariant (kind, 0).columns : VoiceModule (kind).columns);
    for (auto _ : state)
    {
        // The pair is timed together, and each Init after the first starts from a released
        // instance that reuses the same storage and record.
        benchmark::DoNotOptimize (module.Init());
        module.Release();
        benchmark::ClobberMemory();
    }
    state.SetLabel (ModuleKindTable::GetName (kind));
}
BENCHMARK (BM_InitAndRelease)
    ->Arg (K::bitCrusher)->Arg (K::distortion)->Arg (K::compressor)->Arg (K::mdaDegrade)->Arg (K::mdaRoundPanner)
    ->Arg (K::mdaSubBass)->Arg (K::mdaLimiter)
    ->Arg (K::miniMixer)->Arg (K::ringMod)->Arg (K::bodShift)->Arg (K::cvModulator)->Arg (K::karplusStrong)->Arg (K::springMass);
