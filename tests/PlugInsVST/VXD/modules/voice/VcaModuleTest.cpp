/*
 * Feeds a sine or a constant into a single amplifier and checks its output level, pan gains,
 * removal of direct current, fade-out and silent cases. FedVca owns the input buffer and the
 * module, and its Block method fills the input, clears the outputs, runs the module and returns
 * the two peaks. Tests that need the outputs left as they are, or an exact repeat of a block, call
 * Process on the module themselves.
 */
#include "VoiceModuleFixture.h"

#include "VXD/modules/voice/VcaModule.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

namespace
{
constexpr int vcaKind = 7;

// The defaults are centred pan (8128 is half of 16256), full level, and an output gain of 0 dB,
// for which 8128 is again the midpoint.
std::vector<int16_t> Record (int pan = 8128, int level = 16256, int outputGain = 8128)
{
    std::vector<int16_t> r = VoiceModuleFixture::Record (vcaKind);
    r[7] = (int16_t) pan;
    r[8] = (int16_t) level;
    r[9] = (int16_t) outputGain;
    return r;
}

/** An amplifier fed by a sine of `frequency` Hz on its audio input. */
struct FedVca
{
    FedVca (VoiceModuleFixture& fixture, std::vector<int16_t> record, double frequency = 1000.0, int amount = 16256)
        : audio (PortBuffer::layoutBlock), vca (*fixture.globals, vcaKind, 20, std::move (record)), step (frequency / 44100.0)
    {
        // The module keeps a pointer to this object's own buffer, so a FedVca must not be copied
        // or moved once built.
        vca.Connect (VcaModule::audioInput, &audio, amount);
        vca.Init();
    }

    /** One block; returns the peaks of the left and right outputs, which are cleared first. */
    std::pair<float, float> Block (float dc = 0.0f)
    {
        for (int j = 0; j < 32; ++j)
        {
            // The phase counts cycles and carries over between blocks, so the sine has no jumps.
            // At a frequency of 0 it stays 0 and the input is just dc.
            audio.values[j] = dc + (float) std::sin (2.0 * 3.14159265358979 * phase);
            phase += step;
        }
        // The amplifier adds to its outputs, so without clearing, the peaks would include earlier
        // blocks.
        std::fill (std::begin (vca.outputs[0].values), std::end (vca.outputs[0].values), 0.0f);
        std::fill (std::begin (vca.outputs[1].values), std::end (vca.outputs[1].values), 0.0f);
        vca.Process();
        float left = 0.0f, right = 0.0f;
        for (int j = 0; j < 32; ++j)
        {
            left = std::max (left, std::fabs (vca.outputs[0].values[j]));
            right = std::max (right, std::fabs (vca.outputs[1].values[j]));
        }
        return { left, right };
    }

    PortBuffer audio;
    TestModule vca;
    double step;
    double phase = 0.0;
};
} // namespace

TEST (VcaModule, CentredPanGivesThreeQuartersToBothSides)
{
    VoiceModuleFixture fixture;
    FedVca fed (fixture, Record());
    std::pair<float, float> peaks;
    // 300 blocks are 9600 samples, about 0.22 s at 44100 Hz, which lets the gain glide settle near
    // its target.
    for (int b = 0; b < 300; ++b)
        peaks = fed.Block();
    // y = x g / 2 with g -> 1, then 0.75 per side at 0 dB.
    EXPECT_NEAR (peaks.first, 0.5f * 0.75f, 0.01f);
    EXPECT_NEAR (peaks.second, peaks.first, 1e-6f);
    EXPECT_EQ (fed.vca.As<VcaState>().leftGain, 0.75f);
    EXPECT_EQ (fed.vca.As<VcaState>().rightGain, 0.75f);
}

TEST (VcaModule, PanLawAndOutputGain)
{
    VoiceModuleFixture fixture;
    struct Case { int pan; float left; float right; };
    // With p = pan / 16256 the expected gains are 1 - p² on the left and 1 - (1 - p)² on the
    // right. Pan 12192 gives p = 0.75, so 0.4375 left and 0.9375 right; the centre gives 0.75 on
    // both sides.
    for (const Case& c : { Case { 0, 1.0f, 0.0f }, Case { 16256, 0.0f, 1.0f }, Case { 12192, 1.0f - 0.5625f, 1.0f - 0.0625f } })
    {
        FedVca fed (fixture, Record (c.pan));
        for (int b = 0; b < 300; ++b)
            fed.Block();
        EXPECT_NEAR (fed.vca.As<VcaState>().leftGain, c.left, 1e-6f) << c.pan;
        EXPECT_NEAR (fed.vca.As<VcaState>().rightGain, c.right, 1e-6f) << c.pan;
    }
    // +48 dB of output gain.
    FedVca loud (fixture, Record (8128, 16256, 16256));
    std::pair<float, float> peaks;
    for (int b = 0; b < 300; ++b)
        peaks = loud.Block();
    // Dividing by the centred 0 dB peak of 0.375 leaves the output gain alone: 48 dB is
    // 10^(48/20), about 251, so the tolerance of 5 is roughly 2 percent.
    EXPECT_NEAR (peaks.first / (0.5f * 0.75f), std::pow (10.0f, 2.4f), 5.0f);
}

TEST (VcaModule, BlocksDirectCurrentAndAddsIntoTheMix)
{
    VoiceModuleFixture fixture;
    FedVca fed (fixture, Record(), 0.0);
    for (int b = 0; b < 4000; ++b)
        fed.Block (1.0f);
    EXPECT_LT (std::fabs (fed.vca.outputs[0].values[31]), 1e-3f) << "a constant input decays away";

    FedVca mix (fixture, Record());
    for (int b = 0; b < 100; ++b)
        mix.Block();
    // Process is called directly here, because Block would clear this 0.25. The input buffer still
    // holds the last block's sine.
    std::fill (std::begin (mix.vca.outputs[0].values), std::end (mix.vca.outputs[0].values), 0.25f);
    mix.vca.Process();
    float sum = 0.0f;
    for (float v : mix.vca.outputs[0].values)
        sum += v - 0.25f;
    EXPECT_NE (sum, 0.0f);
    EXPECT_GT (mix.vca.outputs[0].values[0] + mix.vca.outputs[0].values[16], 0.0f) << "the amplifier adds to what is there";
}

TEST (VcaModule, GateOffModeFadesEachBlockOut)
{
    VoiceModuleFixture fixture;
    FedVca fed (fixture, Record(), 0.0);
    for (int b = 0; b < 50; ++b)
        fed.Block (0.5f);
    // Compare one block with and without the fade, from the same state.
    const VcaState saved = fed.vca.As<VcaState>();
    std::fill (std::begin (fed.vca.outputs[0].values), std::end (fed.vca.outputs[0].values), 0.0f);
    fed.vca.Process();
    float plain[32];
    std::copy (std::begin (fed.vca.outputs[0].values), std::end (fed.vca.outputs[0].values), plain);

    // Both blocks must start from the same gain and filter state. The mode is set after the copy,
    // so that the restored state cannot bring the old mode back.
    static_cast<VcaState&> (*fed.vca.slot) = saved;
    fed.vca.slot->SetModeByte (VcaModule::fadeOutMode);
    std::fill (std::begin (fed.vca.outputs[0].values), std::end (fed.vca.outputs[0].values), 0.0f);
    fed.vca.Process();
    // The fade is half a cosine over the block: a factor of 1 at j = 0, 0.5 at j = 16 and about
    // 0.002 at j = 31.
    for (int j = 0; j < 32; ++j)
        EXPECT_NEAR (fed.vca.outputs[0].values[j], plain[j] * (1.0f + std::cos (3.14159265f * (float) j / 32.0f)) / 2.0f, 1e-6f) << j;
}

TEST (VcaModule, DoesNothingWhenDisabledOrUnfed)
{
    VoiceModuleFixture fixture;
    for (int variant = 0; variant < 3; ++variant)
    {
        // Variant 1 keeps the connection but gives it an amount of 0.
        FedVca fed (fixture, Record(), 1000.0, variant == 1 ? 0 : 16256);
        if (variant == 0)
            fed.vca.Words().SetInt (13, 0);  // switched off
        // With counts empty, TestModule::Process passes a null count pointer, although the
        // connection and source lists are still filled.
        if (variant == 2)
            fed.vca.counts.clear();          // no connections
        fed.Block();
        for (int port = 0; port < 2; ++port)
            for (float v : fed.vca.outputs[port].values)
                ASSERT_EQ (v, 0.0f) << variant;
    }
}
