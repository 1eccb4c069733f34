// What the bit crusher, distortion, compressor, degrade, round panner, sub
// bass and limiter share: they stay finite whatever they are fed, the mda
// kinds make their coefficients only when a value changes, and each one runs
// in an effect slot from the record a slot starts it with.

#include "EffectTestRig.h"

#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/BitCrusherModule.h"
#include "VXD/modules/effects/BitCrusherWords.h"
#include "VXD/modules/effects/CompressorModule.h"
#include "VXD/modules/effects/CompressorWords.h"
#include "VXD/modules/effects/DistortionModule.h"
#include "VXD/modules/effects/DistortionWords.h"
#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/effects/MDADegradeModule.h"
#include "VXD/modules/effects/MDADegradeWords.h"
#include "VXD/modules/effects/MDALimiterModule.h"
#include "VXD/modules/effects/MDALimiterWords.h"
#include "VXD/modules/effects/MDARoundPannerModule.h"
#include "VXD/modules/effects/MDARoundPannerWords.h"
#include "VXD/modules/effects/MDASubBassModule.h"
#include "VXD/modules/effects/MDASubBassWords.h"
#include "VXD/modules/runtime/ModuleStatePools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::EffectRig;

namespace
{
constexpr int frames = PortBuffer::blockFrames;

/** Room for the state of any of these kinds, as a pool object gives it:
    the kind's Init lays its state out over it. */
struct AnyEffectState : ModuleSlot
{
    // Must hold the largest state tested here, at an alignment that suits it. The rig knows only
    // this type, so one rig type serves each kind in the tables below.
    alignas (16) unsigned char room[8192];

    // Goes through the shared base because the two state types are not related to each other. Ask
    // only for the state of the kind the rig was initialised with; nothing here checks it.
    template <typename State>
    State& As() { return static_cast<State&> (static_cast<ModuleSlot&> (*this)); }
};
// A state larger than this object would be written past its end, so the build stops instead. If
// one of these grows too big, enlarge room.
static_assert (sizeof (DistortionState) < sizeof (AnyEffectState) && sizeof (MDADegradeState) < sizeof (AnyEffectState)
               && sizeof (MDASubBassState) < sizeof (AnyEffectState) && sizeof (CompressorState) < sizeof (AnyEffectState));

struct Setting
{
    // Used only in the trace of a failing test; several settings share one name.
    const char* name;
    int kind;
    // Writes the words of one setting into a record. It has to be called before Init so that the
    // kind starts from these values.
    std::function<void (ModuleStateWords)> values;
};

std::vector<Setting> Settings()
{
    using W = ModuleStateWords;
    // The list holds 23 settings. Their functions run long after the loops here have ended, so
    // each captures its loop variable by value; a reference would dangle.
    std::vector<Setting> settings;
    for (int bits : { 1, 6, 16 })
        settings.push_back ({ "bit crusher", BitCrusherModule::kind, [bits] (W v) {
                                  v.SetInt (BitCrusherWords::bitDepth, bits);
                                  // The full 16 bits go with no downsampling and the lower depths
                                  // with 9, so the mildest and the coarse settings are both
                                  // covered.
                                  v.SetInt (BitCrusherWords::downsample, bits == 16 ? 0 : 9);
                              } });
    for (int mode : { 0, 1, 2, 3, 5 })
        for (float drive : { 0.0f, 1.0f })
            settings.push_back ({ "distortion", DistortionModule::kind, [mode, drive] (W v) {
                                      v.SetInt (DistortionWords::function, mode);
                                      v.SetFloat (DistortionWords::drive, drive);
                                      v.SetFloat (DistortionWords::outGain, 63.0f);
                                  } });
    settings.push_back ({ "compressor", CompressorModule::kind, [] (W v) {
                              v.SetFloat (CompressorWords::threshold, -50.0f);
                              v.SetFloat (CompressorWords::ratio, 20.0f);
                              v.SetFloat (CompressorWords::inGain, 4.0f);
                              v.SetFloat (CompressorWords::outGain, 63.0f);
                              // The shortest times go with a low threshold and a steep ratio, so
                              // the gain has to move fast and far on the noise.
                              v.SetFloat (CompressorWords::attack, 0.0001f);
                              v.SetFloat (CompressorWords::release, 0.005f);
                          } });
    for (float x : { 0.0f, 1.0f })
        settings.push_back ({ "degrade", MDADegradeModule::kind, [x] (W v) {
                                  // Walks the words by number from clipping to gain, so it relies
                                  // on these staying in one unbroken run.
                                  for (int w = MDADegradeWords::clipping; w <= MDADegradeWords::gain; ++w)
                                      v.SetFloat (w, x);
                                  // Written after the loop so that this value stands whatever the
                                  // loop wrote: 0 for x = 0, and 0.5 for x = 1.
                                  v.SetFloat (MDADegradeWords::resampler, 0.5f * x);
                              } });
    settings.push_back ({ "round panner", MDARoundPannerModule::kind, [] (W v) {
                              v.SetFloat (MDARoundPannerWords::pan, 0.1f);
                              v.SetFloat (MDARoundPannerWords::motion, 1.0f);
                          } });
    for (float type : { 0.0f, 0.3f, 0.6f, 1.0f })
        settings.push_back ({ "sub bass", MDASubBassModule::kind, [type] (W v) {
                                  v.SetFloat (MDASubBassWords::type, type);
                                  v.SetFloat (MDASubBassWords::tune, 1.0f);
                                  v.SetFloat (MDASubBassWords::threshold, 0.0f);
                                  v.SetFloat (MDASubBassWords::release, 1.0f);
                              } });
    for (float knee : { 0.0f, 1.0f })
        settings.push_back ({ "limiter", MDALimiterModule::kind, [knee] (W v) {
                                  v.SetFloat (MDALimiterWords::threshold, 0.0f);
                                  v.SetFloat (MDALimiterWords::gain, 1.0f);
                                  v.SetFloat (MDALimiterWords::attack, 0.0f);
                                  v.SetFloat (MDALimiterWords::release, 1.0f);
                                  v.SetFloat (MDALimiterWords::knee, knee);
                              } });
    return settings;
}
} // namespace

TEST (LevelAndTimbreEffects, EveryKindStaysFiniteOnSilenceAndOnFullScaleNoise)
{
    // Together with the 23 settings this makes 92 runs, each on a new rig, so no state passes from
    // one rate or setting to another.
    for (const double rate : { 22050.0, 44100.0, 192000.0, 384000.0 })
        for (const Setting& setting : Settings())
        {
            SCOPED_TRACE (testing::Message() << setting.name << " at " << rate);
            EffectRig<AnyEffectState> rig (setting.kind, rate);
            setting.values (rig.Values());
            ASSERT_EQ (rig.Init(), 0);

            // Render returns the left channel anew but appends to the right one. This vector
            // therefore collects all three stretches by itself, while the left ones are joined by
            // hand below.
            std::vector<float> right;
            // Created inside the loop, so each setting hears the same noise from the same seed and
            // a failure can be repeated alone.
            vexel_test::NoiseSource noise;
            std::vector<float> left = rig.Render (50, [] (float* l, float* r) {
                std::fill (l, l + frames, 0.0f);
                std::fill (r, r + frames, 0.0f);
            }, &right);
            // One generator fills left and then right, so the channels carry different samples. A
            // mix-up of the two is not hidden by equal inputs.
            const std::vector<float> loud = rig.Render (400, [&] (float* l, float* r) { noise.Fill (l); noise.Fill (r); }, &right);
            left.insert (left.end(), loud.begin(), loud.end());
            // Silence after the noise lets envelopes, filters and oscillators run down from a loud
            // state, which the first stretch from rest cannot show.
            const std::vector<float> after = rig.Render (100, [] (float* l, float* r) {
                std::fill (l, l + frames, 0.0f);
                std::fill (r, r + frames, 0.0f);
            }, &right);
            left.insert (left.end(), after.begin(), after.end());
            // Has to come before the peak check: std::max keeps the old peak when compared with a
            // NaN, so PeakOf alone would pass over one.
            ASSERT_TRUE (vexel_test::AllFinite (left));
            ASSERT_TRUE (vexel_test::AllFinite (right));
            // Mode 1 of the distortion clips only upwards: at full drive and out gain its lower half is loud.
            EXPECT_LT (vexel_test::PeakOf (left), 1.0e5f);
            EXPECT_FALSE (rig.errors.IsStopped());
        }
}

TEST (LevelAndTimbreEffects, TheMdaKindsMakeTheirCoefficientsOnlyWhenAValueChanges)
{
    // A derived coefficient is spoilt by hand: a block with the same values
    // keeps it, a block after a value changed makes it again.
    struct Case
    {
        const char* name;
        int kind;
        int word;
        // Returns a reference, so the test can both read the coefficient and overwrite it in the
        // running state.
        std::function<float& (AnyEffectState&)> coefficient;
    };
    // Each row pairs a word with a coefficient that depends on it. With an unrelated pair the
    // spoilt value would survive the change and the test would fail.
    const Case cases[] {
        { "degrade", MDADegradeModule::kind, MDADegradeWords::tone, [] (AnyEffectState& s) -> float& { return s.As<MDADegradeState>().filterOut; } },
        { "round panner", MDARoundPannerModule::kind, MDARoundPannerWords::motion,
          [] (AnyEffectState& s) -> float& { return s.As<MDARoundPannerState>().step; } },
        { "sub bass", MDASubBassModule::kind, MDASubBassWords::tune,
          [] (AnyEffectState& s) -> float& { return s.As<MDASubBassState>().oscillatorStep; } },
        { "limiter", MDALimiterModule::kind, MDALimiterWords::release, [] (AnyEffectState& s) -> float& { return s.As<MDALimiterState>().release; } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EffectRig<AnyEffectState> rig (c.kind);
        rig.Values().SetFloat (c.word, 0.7f);
        ASSERT_EQ (rig.Init(), 0);
        rig.Run (nullptr, nullptr);
        // Taken after one block of silence, when the coefficient has been made from 0.7. It is the
        // reference for the last check.
        const float made = c.coefficient (rig.state);
        c.coefficient (rig.state) = 0.123f;
        rig.Run (nullptr, nullptr);
        EXPECT_EQ (c.coefficient (rig.state), 0.123f) << "kept while nothing changed";
        // A different value is needed here. Writing 0.7 again would count as no change, and the
        // spoilt coefficient would stay.
        rig.Values().SetFloat (c.word, 0.8f);
        rig.Run (nullptr, nullptr);
        EXPECT_NE (c.coefficient (rig.state), 0.123f);
        rig.Values().SetFloat (c.word, 0.7f);
        rig.Run (nullptr, nullptr);
        // Exact equality holds only if the coefficient is worked out from the values alone. One
        // adjusted step by step from its previous value could come back slightly off.
        EXPECT_EQ (c.coefficient (rig.state), made) << "made again from the value";
    }
}

TEST (LevelAndTimbreEffects, InAnEffectSlotEachKindRunsFromTheRecordTheSlotStartsWith)
{
    auto pools = std::make_unique<ModuleStatePools>();
    ModuleDispatchTable dispatch;
    EngineFatalError errors;
    // Holds plain pointers to the objects declared above it. Locals are destroyed in reverse
    // order, so the globals go first and never outlive what they point to.
    std::unique_ptr<KernelGlobals> globals = std::make_unique<KernelGlobals>();
    const ModuleCatalogue* catalogue = &ModuleLibraryCatalogue::Get();
    globals->catalogue = catalogue;
    globals->dispatch = &dispatch;
    globals->fatalError = &errors;
    ASSERT_TRUE (ModuleLibrary::RegisterModuleKinds (dispatch, catalogue));
    ASSERT_TRUE (EffectSlot::Register (dispatch, catalogue));
    // The catalogue, dispatch table and error sink are already in the globals, and both
    // registrations are done, when the pools are created from them.
    pools->Create (globals.get());
    // Set before the first ModuleInit, which receives these globals and has to end up with a
    // nested state.
    globals->statePools = pools.get();

    for (const int kind : { ModuleKinds::bitCrusher, ModuleKinds::distortion, ModuleKinds::compressor, ModuleKinds::mdaDegrade,
                            ModuleKinds::mdaRoundPanner, ModuleKinds::mdaSubBass, ModuleKinds::mdaLimiter })
    {
        SCOPED_TRACE (kind);
        std::vector<int16_t> stored ((size_t) EffectSlotRecord::lengthWords);
        // Fills the stored form of a slot holding this kind. Load below turns it into the words of
        // the live record, and ModuleInit starts the slot from that record, so the whole path is
        // exercised.
        ASSERT_TRUE (InitEffectRecordForType (kind, 18, 0, stored));
        ModuleInstanceStorage<256> record;
        record.header.Init (0, 1166, globals.get());
        ASSERT_TRUE (ModuleParameterHandlers::Load (ModuleKinds::effect, stored.data(), (int) stored.size(),
                                                    ModuleStateWords (record.header), ModuleHandlerContext::FromGlobals (*globals)));
        EffectContainer container;
        container.Init (EffectSlot::effectKind, globals.get());
        PortBuffer inLeft { PortBuffer::layoutBlock }, inRight { PortBuffer::layoutBlock };
        PortBuffer outLeft { PortBuffer::layoutBlock }, outRight { PortBuffer::layoutBlock };
        // The buffers are bound to the container before ModuleInit, so the outputs are in place
        // when the nested effect starts.
        EffectSlot::BindOutputs (container, &outLeft, &outRight);
        ASSERT_EQ (ModuleInit (container, EffectSlot::effectKind, &record.header, 0, *globals), 0);
        // An assertion that ends the test, since processing a slot without its nested effect would
        // tell nothing about the kind.
        ASSERT_NE (container.nested, nullptr);
        EXPECT_EQ (container.nestedKind, kind);

        vexel_test::NoiseSource noise;
        noise.level = 0.5f;
        double difference = 0.0;
        PortBuffer* inputs[] { &inLeft, &inRight };
        for (int block = 0; block < 3000; ++block)
        {
            noise.Fill (inLeft.values);
            noise.Fill (inRight.values);
            EffectSlot::Process (container, inputs, nullptr, frames);
            for (int i = 0; i < frames; ++i)
            {
                ASSERT_TRUE (std::isfinite (outLeft.values[i]) && std::isfinite (outRight.values[i])) << block;
                // Only the last 500 of the 3000 blocks are summed, so start-up glides and
                // envelopes do not count as an effect. Input and output of the same block are
                // compared, so a mere delay would count as a difference as well.
                if (block >= 2500)
                    difference += std::fabs (outLeft.values[i] - inLeft.values[i]) + std::fabs (outRight.values[i] - inRight.values[i]);
            }
        }
        // The sum covers 500 blocks of 64 frames, with both channels added together in each frame.
        // The total must therefore pass 32000 * 0.001 = 32.
        EXPECT_GT (difference / (500.0 * 64.0), 1e-3) << "the settled slot is not its input";
        // Released in each round, while the container, its buffers and the globals still exist.
        // The check after it also catches an error raised by the release.
        ModuleRelease (container);
        EXPECT_FALSE (errors.IsStopped());
    }
}
