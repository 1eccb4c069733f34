#include "effects/EffectRig.h"
#include "filters/LadderFilterRig.h"

#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/BeatRepeaterModule.h"
#include "VXD/modules/effects/BypassModule.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/filters/DualStereoFilterModule.h"
#include "VXD/modules/filters/FilterModule.h"
#include "VXD/modules/filters/FilterWords.h"
#include "VXD/modules/filters/MultiModeFilterModule.h"
#include "VXD/modules/filters/MultiModeFilterWords.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/filters/StereoFilterModule.h"
#include "VXD/modules/filters/StereoFilterWords.h"

#include "tests/support/AudioThreadAllocationCounter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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

    // The repeater's capture follows its state in its module-state object.
    EffectRig<BeatRepeaterState> repeater (BeatRepeaterModule::kind, ownRecord);
    repeater.state->SetOutput (0, &left);
    repeater.state->SetOutput (1, &right);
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

    // The voice filter on its oversampled ladder, and the multimode filter.
    ModuleRig<FilterState> filter (FilterModule::kind);
    PortBuffer filtered { PortBuffer::layoutBlock };
    filter.state.SetOutput (0, &filtered);
    filter.Values().SetInt (FilterWords::model, 1);
    filter.Values().SetFloat (FilterWords::cutoff, 0.6f);
    filter.Init();
    ModuleRig<MultiModeFilterState> multiMode (MultiModeFilterModule::kind);
    multiMode.state.SetOutput (0, &left);
    multiMode.state.SetOutput (1, &right);
    multiMode.Values().SetFloat (MultiModeFilterWords::cutoff, 1000.0f);
    multiMode.Init();
    const uint8_t filterCounts[] { 1, 0, 0, 0 };

    // The kernel applies edits and loads to an effect container on the audio thread.
    std::vector<int16_t> container ((size_t) EffectSlotRecord::lengthWords);
    ASSERT_TRUE (InitEffectRecordForType (ModuleKinds::mdaLeslie, 0, 0, container));
    ModuleInstanceStorage<256> containerState;
    const ModuleHandlerContext context;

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
        ModuleDispatch::ProcessEffect (*repeater.state, effectInputs, PortBuffer::blockFrames);
        EffectSlot::Process (slot.state, effectInputs, nullptr, PortBuffer::blockFrames);
        ModuleProcessVoice (filter.state, entries, sources, filterCounts);
        MultiModeFilterModule::ProcessBlock (multiMode.state, MultiModeFilterInputs { audio.values, audio.values, 0.1f, 0.2f, 0.3f });
        ModuleParameterHandlers::Load (EffectSlot::effectKind, container.data(), (int) container.size(),
                                       ModuleStateWords (containerState.header), context);
        ParameterReport report;
        ModuleParameterHandlers::Set (EffectSlot::effectKind, block * 100, 10 + 11, report,
                                      ModuleStateWords (containerState.header), context);
    }
    EXPECT_EQ (counter.GetCount(), 0);
    EXPECT_FALSE (stereo.errors.IsStopped() || dual.errors.IsStopped() || slot.errors.IsStopped());
}
