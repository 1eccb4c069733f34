#pragma once

// An effect kind run as the engine runs it: its state in zeroed memory of the
// size its registration gives (buffers that follow the state included), its
// values loaded from the record a slot holds when the user picks the kind,
// the engine's delay arena and block allocator, and the arena's transfer at
// the end of every block.

#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleLibrary.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/ModuleRecordDefaults.h"
#include "VXD/modules/effects/EffectModule.h"
#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/handlers/ModuleHandlerContext.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/handlers/ParameterReport.h"
#include "VXD/modules/runtime/DelayMemoryPool.h"
#include "VXD/modules/runtime/EngineBlockAllocator.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"

#include "platform/win/AlignedMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

namespace vexel_test
{
/** The pools one kernel gives its effects, made once per test process (they
    are large) and handed to one rig at a time. */
struct EffectPools
{
    std::unique_ptr<NORVELL_VEXEL::DelayMemoryPool> delay = std::make_unique<NORVELL_VEXEL::DelayMemoryPool>();
    std::unique_ptr<NORVELL_VEXEL::EngineBlockAllocator> blocks = std::make_unique<NORVELL_VEXEL::EngineBlockAllocator>();

    static EffectPools& Get()
    {
        static EffectPools pools;
        return pools;
    }

    /** Starts both pools afresh, with fatal errors going to `globals`, unless a
        rig still holds lines or blocks of them. */
    void Begin (NORVELL_VEXEL::KernelGlobals* globals)
    {
        using NORVELL_VEXEL::DelayMemoryPool;
        int lines = 0;
        for (int region = 0; region < DelayMemoryPool::regionCount; ++region)
            lines += delay->GetLineCount (DelayMemoryPool::lineTypeShort, region) + delay->GetLineCount (DelayMemoryPool::lineTypeLong, region);
        if (lines == 0)
            delay->Init (globals);
        if (blocks->GetFreeBlockCount() == NORVELL_VEXEL::EngineBlockAllocator::maxRunBlocks)
            blocks->Init();
    }
};

/** Slot channels: a track's (0 to 15), the returns (16), the master (18), or a
    kind's own record outside any slot. */
constexpr int returnChannel = 16;
constexpr int masterChannel = 18;
constexpr int ownRecord = -1;

template <typename State>
class EffectRig
{
public:
    static constexpr int frames = NORVELL_VEXEL::PortBuffer::blockFrames;

    explicit EffectRig (int effectKind, int slotChannel = returnChannel, double rate = 44100.0)
        : kind (effectKind), channel (slotChannel)
    {
        using namespace NORVELL_VEXEL;
        const auto* catalogue = &ModuleLibraryCatalogue::Get();
        globals->catalogue = catalogue;
        globals->dispatch = &dispatch;
        globals->fatalError = &errors;
        SetSampleRateConstants (*globals, rate);
        EXPECT_TRUE (ModuleLibrary::RegisterModuleKinds (dispatch, catalogue));
        EffectPools& pools = EffectPools::Get();
        pools.Begin (globals.get());
        globals->delayMemory = pools.delay.get();
        globals->blockAllocator = pools.blocks.get();

        const ModuleKindFunctions* functions = dispatch.Find (kind);
        const size_t size = functions != nullptr ? functions->stateSize : sizeof (State);
        memory = platform::MakeAlignedArray<uint8_t> (size, 64);
        state = new (memory.get()) State();
        state->Init (kind, globals.get());
        state->SetOutput (0, &outLeft);
        state->SetOutput (1, &outRight);
        LoadRecord();
    }

    ~EffectRig()
    {
        NORVELL_VEXEL::ModuleRelease (*state);
        state->~State();
    }

    EffectRig (const EffectRig&) = delete;
    EffectRig& operator= (const EffectRig&) = delete;

    /** The values the kind reads: the nested part of its slot's record, or its
        own (also before Init has attached the instance to the record). */
    NORVELL_VEXEL::ModuleStateWords Values()
    {
        const NORVELL_VEXEL::ModuleStateWords own (record.header);
        return channel == ownRecord ? own : own.Nested (NORVELL_VEXEL::EffectModule::nestedStateWord);
    }

    /** An edit of the kind's column as the kernel applies it (through the slot). */
    void Set (int column, int raw)
    {
        using namespace NORVELL_VEXEL;
        ParameterReport report;
        const ModuleHandlerContext context = ModuleHandlerContext::FromGlobals (*globals);
        if (channel == ownRecord)
            ModuleParameterHandlers::Set (kind, raw, column, report, ModuleStateWords (record.header), context);
        else
            ModuleParameterHandlers::Set (EffectSlot::effectKind, raw, column + EffectModule::nestedColumn, report,
                                          ModuleStateWords (record.header), context);
    }

    /** The kind's Init, then its outputs bound again, as a slot binds them. */
    int Init()
    {
        const int result = NORVELL_VEXEL::ModuleInit (*state, kind, &record.header, 0, *globals);
        state->SetOutput (0, &outLeft);
        state->SetOutput (1, &outRight);
        return result;
    }

    /** One block of the effect on the two inputs (32 samples each), then the
        delay arena's transfer. */
    void Run (const float* left, const float* right)
    {
        using namespace NORVELL_VEXEL;
        std::copy (left, left + frames, inLeft.values);
        std::copy (right, right + frames, inRight.values);
        PortBuffer* inputs[] { &inLeft, &inRight };
        ModuleDispatch::ProcessEffect (*state, inputs, frames);
        globals->delayMemory->Transfer();
    }

    /** Runs `signal` (interleaved by channel: left then right, one vector each)
        through the effect and returns what came out. */
    std::vector<float> RunSignal (const std::vector<float>& left, const std::vector<float>& right,
                                  std::vector<float>* rightOut = nullptr)
    {
        std::vector<float> out;
        for (size_t at = 0; at + frames <= left.size(); at += frames)
        {
            Run (left.data() + at, right.data() + at);
            out.insert (out.end(), outLeft.values, outLeft.values + frames);
            if (rightOut != nullptr)
                rightOut->insert (rightOut->end(), outRight.values, outRight.values + frames);
        }
        return out;
    }

    std::unique_ptr<NORVELL_VEXEL::KernelGlobals> globals = std::make_unique<NORVELL_VEXEL::KernelGlobals>();
    NORVELL_VEXEL::ModuleDispatchTable dispatch;
    NORVELL_VEXEL::EngineFatalError errors;
    NORVELL_VEXEL::ModuleInstanceStorage<512> record;
    platform::AlignedArray<uint8_t> memory;
    State* state = nullptr;
    NORVELL_VEXEL::PortBuffer inLeft { NORVELL_VEXEL::PortBuffer::layoutBlock }, inRight { NORVELL_VEXEL::PortBuffer::layoutBlock };
    NORVELL_VEXEL::PortBuffer outLeft { NORVELL_VEXEL::PortBuffer::layoutBlock }, outRight { NORVELL_VEXEL::PortBuffer::layoutBlock };
    int kind;
    int channel;

private:
    /** The record a slot holds when the user picks the kind (or the kind's own
        default record), loaded into the instance's values. */
    void LoadRecord()
    {
        using namespace NORVELL_VEXEL;
        const ModuleHandlerContext context = ModuleHandlerContext::FromGlobals (*globals);
        std::vector<int16_t> words (256, 0);
        if (channel == ownRecord)
        {
            record.header.Init (0, ModuleInstanceTable::instanceCount - 1, globals.get());
            record.header.kind = (uint8_t) kind;
            const int length = ModuleRecordDefaults::Write (kind, 0, 2, words);
            ASSERT_GT (length, 0);
            ModuleParameterHandlers::Load (kind, words.data(), length, ModuleStateWords (record.header), context);
            return;
        }
        // A track's first insert, the first return, or the first master slot.
        const bool track = channel >= 0 && channel < KernelGlobals::trackCount;
        const int instance = track ? 49 : (channel == returnChannel ? 1166 : 1164);
        record.header.Init (track ? channel + 1 : 0, instance, globals.get());
        const int number = record.header.number;
        words.resize ((size_t) EffectSlotRecord::lengthWords);
        ASSERT_TRUE (InitEffectRecordForType (kind, channel, number, words)) << "kind " << kind << " in channel " << channel;
        ModuleParameterHandlers::Load (EffectSlot::effectKind, words.data(), (int) words.size(),
                                       ModuleStateWords (record.header), context);
    }
};

} // namespace vexel_test
