/*
 * Runs module process functions, an effect slot, and the load and set handlers for 64 blocks and
 * checks that none of it allocates memory. Rigs, buffers and records are built first, then a
 * scoped counter is opened and the same calls are repeated block by block. The modules share one
 * input buffer and mostly write to the same left and right outputs, because only the allocation
 * count matters and no audio is compared.
 */
#include "effects/EffectRig.h"
#include "filters/LadderFilterRig.h"

#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/BeatRepeaterModule.h"
#include "VXD/modules/effects/BitCrusherModule.h"
#include "VXD/modules/effects/BitCrusherWords.h"
#include "VXD/modules/effects/BypassModule.h"
#include "VXD/modules/effects/CompressorModule.h"
#include "VXD/modules/effects/CompressorWords.h"
#include "VXD/modules/effects/DistortionModule.h"
#include "VXD/modules/effects/DistortionWords.h"
#include "VXD/modules/effects/MDADegradeModule.h"
#include "VXD/modules/effects/MDALimiterModule.h"
#include "VXD/modules/effects/MDARoundPannerModule.h"
#include "VXD/modules/effects/MDARoundPannerWords.h"
#include "VXD/modules/effects/MDASubBassModule.h"
#include "VXD/modules/effects/MDASubBassWords.h"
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
#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

// Everything that may allocate has to stand above the counter: rigs, vectors, record building and
// pool creation. To cover a new module, set it up there and call only its process function inside
// the loop.
TEST (ModuleProcessAllocation, NoProcessFunctionAllocates)
{
    constexpr int blocks = 64;
    PortBuffer audio { PortBuffer::layoutBlock };
    // A sine gives the filters and effects a real signal to work on, so level-dependent paths are
    // not run on silence alone.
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
    // The same input object is used for each block, so its two entries are added once here, before
    // counting starts.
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
    // The slot's handlers must be registered in the dispatch table before Init, and a failure ends
    // the test because the slot calls further down depend on them.
    ASSERT_TRUE (EffectSlot::Register (slot.dispatch, slot.globals->catalogue));
    ModuleStatePools pools;
    pools.Create (slot.globals.get());
    // The globals need the pools before Init, which has to leave a nested module in the slot.
    slot.globals->statePools = &pools;
    slot.record.header.kind = (uint8_t) EffectSlot::effectKind;
    slot.record.dsp[EffectSlot::nestedKindByte] = (uint8_t) ModuleKinds::bypass;
    const float mix = 0.5f;
    // The mix lies as four raw bytes in the record's byte data, so memcpy writes it without
    // relying on alignment.
    std::memcpy (&slot.record.dsp[EffectSlot::mixOffset], &mix, sizeof (mix));
    EffectSlot::BindOutputs (slot.state, &left, &right);
    ASSERT_EQ (slot.Init(), 0);
    // Without a nested module the slot would have no inner effect to run, and the count would say
    // nothing about nested processing.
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
    // Counts per input port: one connection on the first port and none on the other three, so the
    // voice filter takes one entry and one source.
    const uint8_t filterCounts[] { 1, 0, 0, 0 };

    // The kernel applies edits and loads to an effect container on the audio thread.
    std::vector<int16_t> container ((size_t) EffectSlotRecord::lengthWords);
    // Building the record may resize the vector, so it is done here and only the finished words
    // are loaded inside the loop.
    ASSERT_TRUE (InitEffectRecordForType (ModuleKinds::mdaLeslie, 0, 0, container));
    ModuleInstanceStorage<256> containerState;
    const ModuleHandlerContext context;

    // The level and timbre effects, each with values that make it work.
    auto bound = [&] (auto& rig) {
        rig.state.SetOutput (0, &left);
        rig.state.SetOutput (1, &right);
    };
    ModuleRig<BitCrusherState> crusher (BitCrusherModule::kind);
    bound (crusher);
    crusher.Values().SetInt (BitCrusherWords::bitDepth, 4);
    crusher.Values().SetInt (BitCrusherWords::downsample, 3);
    crusher.Init();
    std::vector<std::unique_ptr<ModuleRig<DistortionState>>> distortions;
    for (int mode : { 0, 1, 2, 3 })
    {
        // Each rig lives behind a unique_ptr, so its address stays fixed while the vector grows,
        // and the slot pointers collected later remain valid.
        distortions.push_back (std::make_unique<ModuleRig<DistortionState>> (DistortionModule::kind));
        ModuleRig<DistortionState>& d = *distortions.back();
        bound (d);
        d.Values().SetInt (DistortionWords::function, mode);
        d.Values().SetFloat (DistortionWords::drive, 0.6f);
        d.Values().SetFloat (DistortionWords::outGain, 1.0f);
        d.Init();
    }
    ModuleRig<CompressorState> compressor (CompressorModule::kind);
    bound (compressor);
    compressor.Values().SetFloat (CompressorWords::threshold, -30.0f);
    compressor.Values().SetFloat (CompressorWords::ratio, 4.0f);
    compressor.Values().SetFloat (CompressorWords::attack, 0.001f);
    compressor.Values().SetFloat (CompressorWords::release, 0.1f);
    compressor.Values().SetFloat (CompressorWords::inGain, 1.0f);
    compressor.Values().SetFloat (CompressorWords::outGain, 1.0f);
    compressor.Init();
    ModuleRig<MDADegradeState> degrade (MDADegradeModule::kind);
    bound (degrade);
    degrade.Init();
    ModuleRig<MDARoundPannerState> panner (MDARoundPannerModule::kind);
    bound (panner);
    panner.Values().SetFloat (MDARoundPannerWords::motion, 0.9f);
    panner.Init();
    ModuleRig<MDASubBassState> subBass (MDASubBassModule::kind);
    bound (subBass);
    subBass.Values().SetFloat (MDASubBassWords::type, 1.0f);
    subBass.Init();
    ModuleRig<MDALimiterState> limiter (MDALimiterModule::kind);
    bound (limiter);
    limiter.Init();
    // Collects the rigs as base pointers so that one loop can drive them through the dispatch.
    std::vector<ModuleSlot*> effects { &crusher.state, &compressor.state, &degrade.state, &panner.state, &subBass.state, &limiter.state };
    for (auto& d : distortions)
        effects.push_back (&d->state);

    ModuleConnectionEntry entries[3] {};
    for (ModuleConnectionEntry& entry : entries)
        entry.amount = 16256;
    PortBuffer* sources[] { &audio, &audio, &audio };
    // Connections lie in one flat list and the counts split it by port. The stereo filter's 1, 1,
    // 1 uses all three entries and sources, while the bypass's 1, 1 uses the first two.
    const uint8_t stereoCounts[] { 1, 1, 1, 0, 0 };
    const uint8_t bypassCounts[] { 1, 1 };
    PortBuffer* effectInputs[] { &audio, &audio };

    // Counting starts here and covers the rest of the scope, so test code that allocates must not
    // be added below it.
    ScopedAllocationCounter counter;
    for (int block = 0; block < blocks; ++block)
    {
        ModuleProcessVoice (stereo.state, entries, sources, stereoCounts);
        StereoFilterModule::ProcessBlock (stereo.state, StereoFilterInputs { audio.values, audio.values, 0.1f, 0.2f, 1.0f });
        DualStereoFilterModule::ProcessBlock (dual.state, dualInput);
        ModuleProcessVoice (bypass.state, entries, sources, bypassCounts);
        ModuleDispatch::ProcessEffect (*repeater.state, effectInputs, PortBuffer::blockFrames);
        for (ModuleSlot* effect : effects)
            ModuleDispatch::ProcessEffect (*effect, effectInputs, PortBuffer::blockFrames);
        EffectSlot::Process (slot.state, effectInputs, nullptr, PortBuffer::blockFrames);
        ModuleProcessVoice (filter.state, entries, sources, filterCounts);
        MultiModeFilterModule::ProcessBlock (multiMode.state, MultiModeFilterInputs { audio.values, audio.values, 0.1f, 0.2f, 0.3f });
        ModuleParameterHandlers::Load (EffectSlot::effectKind, container.data(), (int) container.size(),
                                       ModuleStateWords (containerState.header), context);
        ParameterReport report;
        // The value changes with each block, from 0 up to 6300, so the handler does not see the
        // same edit repeated.
        ModuleParameterHandlers::Set (EffectSlot::effectKind, block * 100, 10 + 11, report,
                                      ModuleStateWords (containerState.header), context);
    }
    EXPECT_EQ (counter.GetCount(), 0);
    // A module stopped by an error could skip its work and still count no allocations, so the
    // error flags of these three rigs are checked too.
    EXPECT_FALSE (stereo.errors.IsStopped() || dual.errors.IsStopped() || slot.errors.IsStopped());
}
