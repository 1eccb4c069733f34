#include "filters/LadderFilterRig.h"

#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/BeatRepeaterModule.h"
#include "VXD/modules/effects/BypassModule.h"
#include "VXD/modules/filters/DualStereoFilterModule.h"
#include "VXD/modules/filters/StereoFilterModule.h"
#include "VXD/modules/filters/StereoFilterWords.h"

#include "tests/support/AudioThreadAllocationCounter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

TEST (ModuleProcessAllocation, NoProcessFunctionAllocates)
{
    constexpr int blocks = 64;
    PortBuffer audio { PortBuffer::layoutBlock };
    SineSource (440.0, 44100.0, 0.5f).Fill (audio.values);
    PortBuffer left { PortBuffer::layoutBlock }, right { PortBuffer::layoutBlock };

    ModuleRig<StereoFilterState> stereo (StereoFilterModule::kind);
    stereo.state.SetOutput (0, &left);
    stereo.state.SetOutput (1, &right);
    stereo.Values().SetFloat (StereoFilterWords::frequency, 0.5f);
    stereo.Values().SetInt (StereoFilterWords::bypass, 1);
    stereo.Init();

    ModuleRig<DualStereoFilterState> dual (DualStereoFilterModule::kind);
    dual.Init();
    DualStereoFilterInput dualInput;
    dualInput.Add (0, audio.values, audio.values);
    dualInput.Add (1, audio.values, audio.values);

    ModuleRig<BypassState> bypass (BypassModule::kind);
    bypass.state.SetOutput (0, &left);
    bypass.state.SetOutput (1, &right);
    bypass.Init();

    ModuleRig<BeatRepeaterState> repeater (BeatRepeaterModule::kind);
    repeater.state.SetOutput (0, &left);
    repeater.state.SetOutput (1, &right);
    repeater.Init();

    // An effect slot holding the Bypass kind, blending at mix 0.5.
    ModuleRig<EffectContainer> slot (EffectSlot::effectKind);
    ASSERT_TRUE (EffectSlot::Register (slot.dispatch, slot.globals->catalogue));
    ModuleStatePools pools;
    pools.Create (slot.globals.get());
    slot.globals->statePools = &pools;
    slot.record.header.kind = (uint8_t) EffectSlot::effectKind;
    slot.record.dsp[EffectSlot::nestedKindByte] = (uint8_t) ModuleKinds::bypass;
    const float mix = 0.5f;
    std::memcpy (&slot.record.dsp[EffectSlot::mixOffset], &mix, sizeof (mix));
    EffectSlot::BindOutputs (slot.state, &left, &right);
    ASSERT_EQ (slot.Init(), 0);
    ASSERT_NE (slot.state.nested, nullptr);

    ModuleConnectionEntry entries[3] {};
    for (ModuleConnectionEntry& entry : entries)
        entry.amount = 16256;
    PortBuffer* sources[] { &audio, &audio, &audio };
    const uint8_t stereoCounts[] { 1, 1, 1, 0, 0 };
    const uint8_t bypassCounts[] { 1, 1 };
    PortBuffer* effectInputs[] { &audio, &audio };

    ScopedAllocationCounter counter;
    for (int block = 0; block < blocks; ++block)
    {
        ModuleProcessVoice (stereo.state, entries, sources, stereoCounts);
        StereoFilterModule::ProcessBlock (stereo.state, StereoFilterInputs { audio.values, audio.values, 0.1f, 0.2f, 1.0f });
        DualStereoFilterModule::ProcessBlock (dual.state, dualInput);
        ModuleProcessVoice (bypass.state, entries, sources, bypassCounts);
        ModuleDispatch::ProcessEffect (repeater.state, effectInputs, PortBuffer::blockFrames);
        EffectSlot::Process (slot.state, effectInputs, nullptr, PortBuffer::blockFrames);
    }
    EXPECT_EQ (counter.GetCount(), 0);
    EXPECT_FALSE (stereo.errors.IsStopped() || dual.errors.IsStopped() || slot.errors.IsStopped());
}
