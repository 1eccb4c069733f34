#pragma once

// An effect slot as the kernel runs it: an Effect container whose nested
// state comes from the state pools, placed with the record a user's pick of
// a kind writes, edited through the container's SET as the kernel applies a
// knob, and switched to another kind as the kernel loads a new record into a
// running slot.

#include "EffectRig.h"

#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/modules/runtime/ModuleStatePools.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vexel_test
{
class EffectSlotRig
{
public:
    static constexpr int frames = NORVELL_VEXEL::PortBuffer::blockFrames;

    explicit EffectSlotRig (double rate = 44100.0)
    {
        using namespace NORVELL_VEXEL;
        const auto* catalogue = &ModuleLibraryCatalogue::Get();
        globals->catalogue = catalogue;
        globals->dispatch = &dispatch;
        globals->fatalError = &errors;
        SetSampleRateConstants (*globals, rate);
        EXPECT_TRUE (ModuleLibrary::RegisterModuleKinds (dispatch, catalogue));
        EXPECT_TRUE (EffectSlot::Register (dispatch, catalogue));
        EffectPools& shared = EffectPools::Get();
        shared.Begin (globals.get());
        globals->delayMemory = shared.delay.get();
        globals->blockAllocator = shared.blocks.get();
        pools.Create (globals.get());
        globals->statePools = &pools;
    }

    ~EffectSlotRig()
    {
        if (container.IsAttached())
            NORVELL_VEXEL::ModuleRelease (container);
    }

    EffectSlotRig (const EffectSlotRig&) = delete;
    EffectSlotRig& operator= (const EffectSlotRig&) = delete;

    /** Places `kind` in the channel's first slot with the record and extra
        defaults a user's pick writes; its Init's result. */
    int Place (int kind, int channel)
    {
        using namespace NORVELL_VEXEL;
        slotKind = kind;
        const bool track = channel < EffectSlotTable::trackChannels;
        const int instance = track ? 49 : (channel == EffectSlotTable::masterChannel ? 1164 : 1166);
        record.header.Init (track ? channel + 1 : 0, instance, globals.get());
        words.assign ((size_t) EffectSlotRecord::lengthWords, 0);
        EXPECT_TRUE (InitEffectRecordForType (kind, channel, record.header.number, words));
        ApplyEffectTypeExtraDefaults (kind, words);
        Load();
        container.Init (EffectSlot::effectKind, globals.get());
        EffectSlot::BindOutputs (container, &outLeft, &outRight);
        return ModuleInit (container, EffectSlot::effectKind, &record.header, 0, *globals);
    }

    /** A running slot changed to `kind`, as the kernel loads the new record:
        the slot is released, takes the record, and is initialised again. */
    int SwitchKind (int kind, int channel)
    {
        using namespace NORVELL_VEXEL;
        slotKind = kind;
        ModuleRelease (container);
        words.assign ((size_t) EffectSlotRecord::lengthWords, 0);
        EXPECT_TRUE (InitEffectRecordForType (kind, channel, record.header.number, words));
        ApplyEffectTypeExtraDefaults (kind, words);
        Load();
        container.Init (EffectSlot::effectKind, globals.get());
        EffectSlot::BindOutputs (container, &outLeft, &outRight);
        return ModuleInit (container, EffectSlot::effectKind, &record.header, 0, *globals);
    }

    /** The slot set up again on the values it holds, as a project's load sets it up. */
    int Reload()
    {
        using namespace NORVELL_VEXEL;
        ModuleRelease (container);
        container.Init (EffectSlot::effectKind, globals.get());
        EffectSlot::BindOutputs (container, &outLeft, &outRight);
        return ModuleInit (container, EffectSlot::effectKind, &record.header, 0, *globals);
    }

    /** An edit of a container column as the kernel applies it; what it shows. */
    NORVELL_VEXEL::ParameterReport SetColumn (int column, int raw)
    {
        using namespace NORVELL_VEXEL;
        ParameterReport report;
        const ModuleHandlerContext context = ModuleHandlerContext::FromGlobals (*globals);
        ModuleParameterHandlers::Set (EffectSlot::effectKind, raw, column, report, ModuleStateWords (record.header), context);
        if (column >= 0 && column < (int) words.size())
            words[(size_t) column] = (int16_t) raw;
        return report;
    }

    /** A knob of the slot's kind turned to `word` (the second page with `mainPage` clear); what it shows. */
    NORVELL_VEXEL::ParameterReport SetKnob (int knob, int word, bool mainPage = true)
    {
        using namespace NORVELL_VEXEL;
        const int column = GetEffectKnobColumn (slotKind, knob, mainPage);
        EXPECT_NE (column, EffectKnobTable::noSuchKnob) << "kind " << slotKind << " knob " << knob;
        return SetColumn (column + EffectKnobTable::containerColumnOffset, word);
    }

    void SetBypass (bool on) { SetColumn (NORVELL_VEXEL::EffectSlotRecord::bypassWord, on ? 1 : 0); }

    void Run (const float* left, const float* right)
    {
        std::copy (left, left + frames, inLeft.values);
        std::copy (right, right + frames, inRight.values);
        NORVELL_VEXEL::PortBuffer* inputs[] { &inLeft, &inRight };
        NORVELL_VEXEL::EffectSlot::Process (container, inputs, nullptr, frames);
        globals->delayMemory->Transfer();
    }

    /** Whole blocks of the two inputs through the slot, appended to the two outputs. */
    void RunSignal (const std::vector<float>& left, const std::vector<float>& right, std::vector<float>& outL,
                    std::vector<float>& outR)
    {
        for (size_t at = 0; at + frames <= left.size() && at + frames <= right.size(); at += frames)
        {
            Run (left.data() + at, right.data() + at);
            outL.insert (outL.end(), outLeft.values, outLeft.values + frames);
            outR.insert (outR.end(), outRight.values, outRight.values + frames);
        }
    }

    std::unique_ptr<NORVELL_VEXEL::KernelGlobals> globals = std::make_unique<NORVELL_VEXEL::KernelGlobals>();
    NORVELL_VEXEL::ModuleDispatchTable dispatch;
    NORVELL_VEXEL::EngineFatalError errors;
    NORVELL_VEXEL::ModuleStatePools pools;
    NORVELL_VEXEL::ModuleInstanceStorage<512> record;
    NORVELL_VEXEL::EffectContainer container;
    NORVELL_VEXEL::PortBuffer inLeft { NORVELL_VEXEL::PortBuffer::layoutBlock }, inRight { NORVELL_VEXEL::PortBuffer::layoutBlock };
    NORVELL_VEXEL::PortBuffer outLeft { NORVELL_VEXEL::PortBuffer::layoutBlock }, outRight { NORVELL_VEXEL::PortBuffer::layoutBlock };
    /** The slot's record as the user's edits left it. */
    std::vector<int16_t> words;
    int slotKind = NORVELL_VEXEL::ModuleKinds::bypass;

private:
    void Load()
    {
        using namespace NORVELL_VEXEL;
        const ModuleHandlerContext context = ModuleHandlerContext::FromGlobals (*globals);
        ModuleParameterHandlers::Load (EffectSlot::effectKind, words.data(), (int) words.size(),
                                       ModuleStateWords (record.header), context);
    }
};

} // namespace vexel_test
