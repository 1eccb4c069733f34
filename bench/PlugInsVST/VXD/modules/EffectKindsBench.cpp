// Each effect kind as the kernel runs it in an effect slot (its container,
// nested state from the state pools, the delay arena's transfer after the
// block), flush-to-zero on, noise at the input: the cost of one 32-frame
// block, and of an Init and Release (which the kernel runs on the audio
// thread when a slot changes kind).

#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleLibrary.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/effects/BeatRepeaterModule.h"
#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/modules/global/BeatRepeaterWords.h"
#include "VXD/modules/handlers/ModuleHandlerContext.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/runtime/DelayMemoryPool.h"
#include "VXD/modules/runtime/EngineBlockAllocator.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBuffer.h"

#include "platform/win/ScopedFlushToZero.h"

#include "support/EffectKindBench.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
constexpr int frames = PortBuffer::blockFrames;

/** One kernel's tables and pools, made once (the delay arena is large). */
struct EffectEngine
{
    // The globals hold plain pointers to the other members. They are declared first and so
    // destroyed last, after the pools and the arena that were given their address.
    std::unique_ptr<KernelGlobals> globals = std::make_unique<KernelGlobals>();
    ModuleDispatchTable dispatch;
    EngineFatalError errors;
    std::unique_ptr<DelayMemoryPool> delay = std::make_unique<DelayMemoryPool>();
    std::unique_ptr<EngineBlockAllocator> blocks = std::make_unique<EngineBlockAllocator>();
    std::unique_ptr<ModuleStatePools> pools = std::make_unique<ModuleStatePools>();

    EffectEngine()
    {
        const ModuleCatalogue* catalogue = &ModuleLibraryCatalogue::Get();
        // The order of these steps matters: the catalogue, the dispatch table and the sample rate
        // are in the globals before the arena is initialised with them, and the arena and the
        // block allocator are entered before the state pools are created.
        globals->catalogue = catalogue;
        globals->dispatch = &dispatch;
        globals->fatalError = &errors;
        SetSampleRateConstants (*globals, 44100.0);
        ModuleLibrary::RegisterModuleKinds (dispatch, catalogue);
        EffectSlot::Register (dispatch, catalogue);
        delay->Init (globals.get());
        blocks->Init();
        globals->delayMemory = delay.get();
        globals->blockAllocator = blocks.get();
        pools->Create (globals.get());
        globals->statePools = pools.get();
    }

    static EffectEngine& Get()
    {
        // Built on the first call and shared by all benchmarks here until the program ends. What a
        // slot takes from the pools stays taken until it is released.
        static EffectEngine engine;
        return engine;
    }
};

/** The first slot of a channel holding `kind`, loaded as when the user picks it. */
struct BenchSlot
{
    ModuleInstanceStorage<512> record;
    EffectContainer container;
    PortBuffer inLeft { PortBuffer::layoutBlock }, inRight { PortBuffer::layoutBlock };
    PortBuffer outLeft { PortBuffer::layoutBlock }, outRight { PortBuffer::layoutBlock };
    // The fixed seed gives every run and every kind the same noise.
    uint32_t noise = 1;

    BenchSlot (int kind, int channel)
    {
        EffectEngine& engine = EffectEngine::Get();
        const bool track = channel < EffectSlotTable::trackChannels;
        // Track channels use number channel + 1 and module 49, so channel 0 becomes (1, 49). The
        // other channels use number 0, with 1164 for the master and 1166 for a return.
        record.header.Init (track ? channel + 1 : 0, track ? 49 : (channel == EffectSlotTable::masterChannel ? 1164 : 1166),
                            engine.globals.get());
        std::vector<int16_t> words ((size_t) EffectSlotRecord::lengthWords, 0);
        // A record for the kind is built first and then loaded into the state words of the header.
        // This comes before Init, which starts the container from that header.
        InitEffectRecordForType (kind, channel, record.header.number, words);
        ModuleParameterHandlers::Load (EffectSlot::effectKind, words.data(), (int) words.size(), ModuleStateWords (record.header),
                                       ModuleHandlerContext::FromGlobals (*engine.globals));
        container.Init (EffectSlot::effectKind, engine.globals.get());
        // The outputs are bound after the container is set up and before Init starts the nested
        // kind, so they are in place for the first block.
        EffectSlot::BindOutputs (container, &outLeft, &outRight);
    }

    int Init() { return ModuleInit (container, EffectSlot::effectKind, &record.header, 0, *EffectEngine::Get().globals); }

    void Block()
    {
        for (int i = 0; i < frames; ++i)
        {
            // The generator relies on unsigned arithmetic wrapping at 32 bits. Read as signed and
            // scaled by 2 to the power -32, the result lies between -0.5 and 0.5: the seed 1 gives
            // 1103947680, which is about 0.257.
            noise = noise * 196314165u + 907633515u;
            inLeft.values[i] = (float) (int32_t) noise * 2.3283064e-10f;
            // The right side is the left one inverted, so a stereo kind gets two different
            // signals.
            inRight.values[i] = -inLeft.values[i];
        }
        PortBuffer* inputs[] { &inLeft, &inRight };
        EffectSlot::Process (container, inputs, nullptr, frames);
        EffectEngine::Get().delay->Transfer();
    }
};

/** A slot the kind is offered in: a track's, else a return's, else the master's. */
int ChannelFor (int kind)
{
    // The first channel that offers the kind wins, and -1 means none does. Both benchmarks pass
    // the result straight to BenchSlot, so every listed kind must be offered in one of the three.
    for (const int channel : { 0, EffectSlotTable::firstReturnChannel, EffectSlotTable::masterChannel })
        if (! IsEffectTypeUnavailableForSlot (kind, channel))
            return channel;
    return -1;
}

void EffectKinds (benchmark::internal::Benchmark* b)
{
    for (const int kind : vexel_bench::EffectKindBench::Kinds())
        b->Arg (kind);
}
} // namespace

static void BM_EffectKindBlock (benchmark::State& state)
{
    const int kind = (int) state.range (0);
    // Set for the whole scope, warm-up included. Decaying tails would otherwise reach denormal
    // numbers, which can be many times slower to compute.
    const platform::ScopedFlushToZero flushToZero;
    BenchSlot slot (kind, ChannelFor (kind));
    // A container can start and still have no nested state, and timing it would measure an empty
    // slot, so both results are checked.
    if (slot.Init() != 0 || slot.container.nested == nullptr)
    {
        state.SkipWithError ("the kind did not start");
        return;
    }
    // Past the fade-ins and the first pass through the lines.
    for (int block = 0; block < 4000; ++block)
        slot.Block();
    // The clock starts after 4000 blocks, which are 128000 frames or about 2.9 seconds at 44.1
    // kHz.
    for (auto _ : state)
    {
        slot.Block();
        benchmark::DoNotOptimize (slot.outLeft.values[31]);
    }
    // Hands the nested state back to the shared pools, where the next kind's run needs it.
    ModuleRelease (slot.container);
    state.SetItemsProcessed (state.iterations() * frames);
    state.SetLabel (ModuleKindTable::GetName (kind));
}
BENCHMARK (BM_EffectKindBlock)->Apply (EffectKinds);

static void BM_EffectKindInitRelease (benchmark::State& state)
{
    // What an audio block that changes a slot's kind pays on top of its own work.
    const int kind = (int) state.range (0);
    const platform::ScopedFlushToZero flushToZero;
    BenchSlot slot (kind, ChannelFor (kind));
    for (auto _ : state)
    {
        // Each Init is paired with a release in the same iteration, so the pools are as full at
        // the end of a pass as at its start.
        slot.Init();
        benchmark::DoNotOptimize (slot.container.nested);
        ModuleRelease (slot.container);
    }
    state.SetLabel (ModuleKindTable::GetName (kind));
}
BENCHMARK (BM_EffectKindInitRelease)->Apply (EffectKinds);

static void BM_BeatRepeaterBlock (benchmark::State& state)
{
    // The master bus's repeater while it repeats a beat at 120 BPM.
    const platform::ScopedFlushToZero flushToZero;
    EffectEngine& engine = EffectEngine::Get();
    const ModuleKindFunctions* functions = engine.dispatch.Find (ModuleKinds::beatRepeater);
    ModuleInstanceStorage<512> record;
    record.header.Init (0, 1174, engine.globals.get());
    ModuleStateWords values (record.header);
    // The vector does not promise 64-byte alignment, so 64 spare bytes leave room to round the
    // address up. Data at 0x1010 would put the state at 0x1040.
    std::vector<uint8_t> memory (functions->stateSize + 64);
    void* place = reinterpret_cast<void*> ((reinterpret_cast<uintptr_t> (memory.data()) + 63) & ~(uintptr_t) 63);
    // The state is constructed in memory the vector owns, so the vector frees only the bytes and
    // the destructor has to be called by hand at the end.
    BeatRepeaterState* slot = new (place) BeatRepeaterState();
    slot->Init (ModuleKinds::beatRepeater, engine.globals.get());
    PortBuffer in { PortBuffer::layoutBlock }, left { PortBuffer::layoutBlock }, right { PortBuffer::layoutBlock };
    slot->SetOutput (0, &left);
    slot->SetOutput (1, &right);
    values.SetInt (BeatRepeaterWords::bypass, 1);  // while it records a bar
    ModuleInit (*slot, ModuleKinds::beatRepeater, &record.header, 0, *engine.globals);
    PortBuffer* inputs[] { &in, &in };
    int64_t sample = 0;
    // Sets the running position in beats before each block. At 120 BPM a beat is 22050 frames, so
    // the 3000 warm-up blocks, 96000 frames, cover about 4.35 beats, more than a bar of four.
    auto block = [&] {
        *engine.globals->GetRunningPosition() = (double) sample * 120.0 / (60.0 * 44100.0);
        // A ramp of 441 frames, which is 100 Hz. It is computed from the running sample count, so
        // it goes on without a break from block to block.
        for (int i = 0; i < frames; ++i)
            in.values[i] = (float) ((sample + i) % 441) / 441.0f - 0.5f;
        ModuleDispatch::ProcessEffect (*slot, inputs, frames);
        sample += frames;
    };
    for (int b = 0; b < 3000; ++b)
        block();
    // The action and the effect are chosen before the bypass is lifted, so the first active block
    // already finds both.
    values.SetInt (BeatRepeaterWords::actionNumber, 0);
    values.SetInt (BeatRepeaterWords::effectNumber, 0);  // group 2: one beat
    values.SetInt (BeatRepeaterWords::bypass, 0);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (left.values[31]);
    }
    // The module is released while its state object still exists, and the object is destroyed
    // while the vector still holds its memory.
    ModuleRelease (*slot);
    slot->~BeatRepeaterState();
    state.SetItemsProcessed (state.iterations() * frames);
}
BENCHMARK (BM_BeatRepeaterBlock);
