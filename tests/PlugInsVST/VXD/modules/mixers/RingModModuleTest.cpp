/*
 * Plays sines through a ring modulator and judges the result by the strength of single
 * frequencies, by exact comparison with the oversampling filters, and by error codes. The rig sets
 * depth and rate, connects the carrier and, on request, an outer modulator; without one the module
 * multiplies by its own sine. Run fills both inputs before each Process call and returns the tail
 * of the output, so that glides at the start can be left out of a measurement.
 */
#include "../voice/SignalAnalysis.h"
#include "../voice/VoiceModuleFixture.h"

#include "VXD/modules/effects/TwiceOversamplingFilters.h"
#include "VXD/modules/mixers/RingModModule.h"
#include "VXD/modules/mixers/RingModWords.h"
#include "VXD/modules/runtime/EngineFatalError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

namespace
{
constexpr int frames = PortBuffer::blockFrames;
constexpr int firstRingModInstance = 28;
constexpr double rate = 44100.0;

struct RingMod
{
    // Has to be declared before the module, since members are built in this order and the module
    // takes the fixture's globals.
    VoiceModuleFixture fixture;
    TestModule module { *fixture.globals, RingModModule::kind, firstRingModInstance, VoiceModuleFixture::Record (RingModModule::kind) };
    PortBuffer carrier { PortBuffer::layoutBlock };
    PortBuffer modulator { PortBuffer::layoutBlock };
    // Counts samples over the rig's whole life, so the sines keep their phase from block to block
    // and from one Run to the next.
    long n = 0;

    RingMod (float depth, float hz, bool external = false)
    {
        module.Words().SetFloat (RingModWords::dryWet, depth);
        module.Words().SetFloat (RingModWords::rate, hz);
        module.Connect (RingModModule::carrierInput, &carrier);
        if (external)
            module.Connect (RingModModule::modulatorInput, &modulator);
        EXPECT_EQ (module.Init(), 0);
    }

    /** `blocks` blocks of a carrier sine (and of the modulator's), the output of the last `kept`. */
    std::vector<float> Run (int blocks, double carrierHz, double modulatorHz = 0.0, float modulatorLevel = 1.0f, int kept = 8192)
    {
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < frames; ++i, ++n)
            {
                carrier.values[i] = 0.5f * (float) std::sin (2.0 * M_PI * carrierHz * (double) n / rate);
                modulator.values[i] = modulatorLevel * (float) std::sin (2.0 * M_PI * modulatorHz * (double) n / rate);
            }
            module.Process();
            out.insert (out.end(), module.outputs[0].values, module.outputs[0].values + frames);
        }
        // A request for more samples than were made returns them all: 100 blocks of 32 frames are
        // 3200 samples, fewer than the default 8192.
        return std::vector<float> (out.end() - std::min<long> (kept, (long) out.size()), out.end());
    }
};

double Db (double x) { return 20.0 * std::log10 (x); }
} // namespace

TEST (RingModModule, AtDepthZeroTheCarrierPassesThroughTheOversamplingFilters)
{
    RingMod ring (0.0f, 600.0f);
    const std::vector<float> out = ring.Run (64, 440.0, 0.0, 1.0f, 64 * frames);

    // Both filter states carry over between blocks, as they must for a continuous signal; fresh
    // ones in the loop would restart the filters at each block.
    OversamplingFilterState up, down;
    float block[frames], wide[2 * frames], back[frames];
    for (int b = 0; b < 64; ++b)
    {
        // Uses the same expression as Run, because the comparison below is exact and a differently
        // rounded sine would break it.
        for (int i = 0; i < frames; ++i)
            block[i] = 0.5f * (float) std::sin (2.0 * M_PI * 440.0 * (double) (b * frames + i) / rate);
        TwiceOversamplingFilters::Upsample2MonoHold (block, wide, up, 1.0f);
        TwiceOversamplingFilters::Downsample2Mono (wide, back, down, 1.0f);
        for (int i = 0; i < frames; ++i)
            ASSERT_EQ (out[(size_t) (b * frames + i)], back[i]) << "block " << b << " frame " << i;
    }
}

TEST (RingModModule, AtFullDepthTheInnerSineMovesTheCarrierIntoItsSidebands)
{
    // 1000 Hz times 600 Hz: 400 and 1600 Hz, the carrier itself gone.
    RingMod ring (1.0f, 600.0f);
    // The last 8192 of 19,200 samples are analysed. A carrier of 0.5 times a sine of 1 splits into
    // two sidebands of 0.25, hence equal levels at 400 and 1600 Hz.
    const std::vector<float> out = ring.Run (600, 1000.0);
    const double lower = vexel_test::Magnitude (out, 400.0, rate);
    const double upper = vexel_test::Magnitude (out, 1600.0, rate);
    EXPECT_NEAR (Db (lower / upper), 0.0, 1.0);
    EXPECT_GT (Db (lower / vexel_test::Magnitude (out, 1000.0, rate)), 30.0);

    // Half depth keeps half the carrier.
    RingMod half (0.5f, 600.0f);
    const std::vector<float> mixed = half.Run (600, 1000.0);
    // Half of the 0.5 carrier is 0.25, the same as one full-depth sideband, so the ratio is 0 dB.
    EXPECT_NEAR (Db (vexel_test::Magnitude (mixed, 1000.0, rate) / vexel_test::Magnitude (out, 1600.0, rate)), 0.0, 1.0)
        << "0.5 of the carrier against the 0.25 of each sideband at full depth";
}

TEST (RingModModule, AnOuterModulatorMultipliesTheCarrier)
{
    // At full depth a silent modulator silences the carrier.
    RingMod silent (1.0f, 600.0f, true);
    const std::vector<float> nothing = silent.Run (100, 1000.0, 0.0, 0.0f);
    // Nothing of the run was dropped, so this also covers the first blocks, while the depth could
    // still be gliding.
    for (float v : nothing)
        ASSERT_EQ (v, 0.0f);

    // Its depth glides in by 0.05 a block from "dry wet"; then 1000 Hz x 300 Hz gives 700 and 1300 Hz.
    RingMod ring (1.0f, 600.0f, true);
    const std::vector<float> out = ring.Run (600, 1000.0, 300.0);
    EXPECT_GT (Db (vexel_test::Magnitude (out, 700.0, rate) / vexel_test::Magnitude (out, 1000.0, rate)), 30.0);
    EXPECT_NEAR (Db (vexel_test::Magnitude (out, 1300.0, rate) / vexel_test::Magnitude (out, 700.0, rate)), 0.0, 1.0);
    // 400 Hz is where the inner 600 Hz sine would put its lower sideband; -40 dB is a hundredth of
    // the wanted one.
    EXPECT_LT (Db (vexel_test::Magnitude (out, 400.0, rate) / vexel_test::Magnitude (out, 700.0, rate)), -40.0)
        << "the inner sine is not heard";
}

TEST (RingModModule, WithoutACarrierItIsSilentAndAMissingOutputIsAFatalError)
{
    VoiceModuleFixture fixture;
    TestModule ring (*fixture.globals, RingModModule::kind, firstRingModInstance, VoiceModuleFixture::Record (RingModModule::kind));
    ring.Words().SetFloat (RingModWords::dryWet, 1.0f);
    ring.Words().SetFloat (RingModWords::rate, 600.0f);
    PortBuffer modulator { PortBuffer::layoutBlock };
    std::fill (std::begin (modulator.values), std::end (modulator.values), 0.5f);
    ring.Connect (RingModModule::modulatorInput, &modulator);
    ASSERT_EQ (ring.Init(), 0);
    // Leaves a value that differs from silence in the output, so that a block skipped without
    // writing would be noticed.
    std::fill (std::begin (ring.outputs[0].values), std::end (ring.outputs[0].values), 0.7f);
    ring.Process();
    for (float v : ring.outputs[0].values)
        EXPECT_EQ (v, 0.0f) << "not the last block over again";

    struct Case { bool withCarrier; int second; };
    // The second code tells where the missing output was met: 14 without a carrier, 15 with one. A
    // new fixture and error object for each case keep the first stop from counting for the second.
    for (const Case c : { Case { false, 14 }, Case { true, 15 } })
    {
        SCOPED_TRACE (c.withCarrier);
        VoiceModuleFixture f;
        EngineFatalError fatal;
        f.globals->fatalError = &fatal;
        TestModule broken (*f.globals, RingModModule::kind, firstRingModInstance, VoiceModuleFixture::Record (RingModModule::kind));
        PortBuffer carrier { PortBuffer::layoutBlock };
        if (c.withCarrier)
            broken.Connect (RingModModule::carrierInput, &carrier);
        ASSERT_EQ (broken.Init(), 0);
        // Removed only after Init has succeeded, so the error comes from Process.
        broken.slot->SetOutput (0, nullptr);
        broken.Process();
        EXPECT_TRUE (fatal.IsStopped());
        EXPECT_EQ (fatal.GetCodes().first, 28);
        EXPECT_EQ (fatal.GetCodes().second, c.second);
    }
}
