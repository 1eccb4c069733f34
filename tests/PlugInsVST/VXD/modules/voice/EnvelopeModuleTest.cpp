/*
 * Checks the envelope against a reference worked out independently in double precision. Settings
 * become a raw record, the record builds a module wired to a gate buffer, and each processed block
 * yields four control values that are put back in time order. The reference describes one segment
 * k steps after its start, and segments are strung together to predict a whole note. Uninverted
 * output is the level minus 0.5, so a resting envelope reads -0.5.
 */
#include "VoiceModuleFixture.h"

#include "VXD/modules/voice/EnvelopeModule.h"
#include "VXD/modules/voice/EnvelopeSegment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

namespace
{
constexpr int envelopeKind = 6;

// Raw record values with 16256 as full scale: a sustain of 8128 is 0.5, and a slope is ten times
// its fraction, so 4064 gives a curve of 2.5.
struct EnvelopeSettings
{
    int mode = 0;
    int attack = 16256 / 14;      // point 1 of the geometric curve: 70.9 ms
    int decay = 2 * 16256 / 14;   // point 2: 97.6 ms
    int release = 16256 / 14;
    int sustain = 8128;
    int attackSlope = 8128;       // curve 5
    int preDecayLevel = 16256;    // so the decay follows the attack directly
    int preDecayTime = 0;
    int invert = 0;
    int releaseSlope = 4064;      // curve 2.5
    int delay = 0;
    int noSustain = 0;
    int decaySlope = 16256;       // curve 10
};

// Starts from the fixture's record for this kind and overwrites only the words listed here, so the
// remaining words keep the fixture's values. The indices are the record layout the module reads
// and must change with it.
std::vector<int16_t> Record (const EnvelopeSettings& s)
{
    std::vector<int16_t> r = VoiceModuleFixture::Record (envelopeKind);
    r[3] = (int16_t) s.mode;
    r[8] = (int16_t) s.attack;
    r[9] = (int16_t) s.decay;
    r[10] = (int16_t) s.release;
    r[11] = (int16_t) s.sustain;
    r[12] = (int16_t) s.attackSlope;
    r[13] = (int16_t) s.preDecayLevel;
    r[14] = (int16_t) s.preDecayTime;
    r[15] = (int16_t) s.invert;
    r[16] = (int16_t) s.releaseSlope;
    r[17] = (int16_t) s.delay;
    r[18] = (int16_t) s.noSustain;
    r[19] = (int16_t) s.decaySlope;
    return r;
}

/** An envelope with a gate it controls. */
struct GatedEnvelope
{
    // The gate is connected before Init and the envelope goes on reading that same buffer, so the
    // object must stay where it was built.
    GatedEnvelope (VoiceModuleFixture& fixture, const EnvelopeSettings& settings)
        : gate (PortBuffer::layoutFourValues), envelope (*fixture.globals, envelopeKind, 14, Record (settings))
    {
        envelope.Connect (EnvelopeModule::gateInput, &gate);
        envelope.Init();
    }

    /** One block; the four values in time order. */
    std::vector<float> Block()
    {
        envelope.Process();
        // The module stores the newest value at index 0 and the oldest at index 3. After this
        // reversal, element 3 of a returned block is the latest value.
        const float* v = envelope.outputs[0].values;
        return { v[3], v[2], v[1], v[0] };
    }

    // Only writes the buffer; the envelope notices the edge at the next Block().
    void SetGate (bool on) { gate.values[0] = on ? 1.0f : 0.0f; }
    int Stage() { return EnvelopeModule::GetStage (*envelope.slot); }

    // Declared before the envelope so that it is built first and destroyed last, as the envelope
    // refers to it.
    PortBuffer gate;
    TestModule envelope;
};

/** The closed form of one segment k steps after its start. */
double Segment (double start, double target, double length, double curve, int k)
{
    const double r = length < 1.0 ? 1.0 : 1.0 / length;
    // After about curve time constants the bare exponential has covered only 1 - exp(-curve) of
    // the way, so n stretches it to reach exactly 1 there. With length 40 and curve 2.5, n is
    // 1.089 and the target is reached at step 99.
    const double n = 1.0 / (1.0 - std::exp (-curve));
    const double p = 1.0 - std::pow (1.0 - r, k);
    return n * p >= 1.0 ? target : start + (target - start) * n * p;
}

// Turns a duration into the length a segment expects. Since a segment lasts about length x curve
// steps, the curve is divided out: 70.9 ms at 0.1814 ms per step and curve 5 gives a length of
// 78.2, close to 390 steps in all.
double Steps (double milliseconds, double curve, double step) { return milliseconds / (step * curve); }
} // namespace

TEST (EnvelopeSegment, FollowsItsClosedFormAndEndsWhenTheNormalisedProgressReachesOne)
{
    for (float curve : { 0.1f, 2.5f, 10.0f })
    {
        EnvelopeSegment segment;
        segment.Start (0.2f, 0.9f, 40.0f, curve);
        int k = 0;
        // The cap stops a segment that never finishes from hanging the test; the slowest case,
        // curve 10, needs about 395 steps.
        while (! segment.IsFinished() && k < 10000)
        {
            ++k;
            const float value = segment.Next();
            ASSERT_NEAR (value, Segment (0.2, 0.9, 40.0, curve, k), 1e-5) << curve << " " << k;
        }
        EXPECT_EQ (segment.Next(), 0.9f) << "a finished segment stays at its target";
        // The envelope passes time / (step x curve) as the length, so a segment
        // lasts about length x curve steps whatever its curve.
        EXPECT_NEAR (k, 39.5 * curve, 1.0) << curve;
    }
    EnvelopeSegment shortSegment;
    shortSegment.Start (0.0f, 1.0f, 0.5f, 5.0f);
    EXPECT_EQ (shortSegment.rate, 1.0f) << "a length below one step takes one step";
}

TEST (EnvelopeModule, AttackDecaySustainReleaseMatchTheClosedForms)
{
    VoiceModuleFixture fixture;
    const EnvelopeSettings settings;
    GatedEnvelope env (fixture, settings);
    // A block carries four envelope values, so one step is a quarter of a block.
    const double step = fixture.globals->blockMilliseconds / 4.0;
    // The times as the envelope's block holds them (the handlers' laws are tested with the handlers).
    const double attack = env.envelope.Words().GetFloat (7);
    const double decay = env.envelope.Words().GetFloat (8);
    const double release = env.envelope.Words().GetFloat (9);
    EXPECT_NEAR (attack, 13800.0 * 0.005138231, 0.1);
    const double sustain = 0.5;

    std::vector<float> out;
    env.SetGate (true);
    // At 32 samples a block and 44.1 kHz this is about 363 ms, well past the 168.5 ms of attack
    // plus decay, so the gate falls during the sustain.
    for (int b = 0; b < 500; ++b)
        for (float v : env.Block())
            out.push_back (v);
    EXPECT_EQ (env.Stage(), EnvelopeModule::sustain);
    env.SetGate (false);
    const size_t releaseStart = out.size();
    for (int b = 0; b < 300; ++b)
        for (float v : env.Block())
            out.push_back (v);
    EXPECT_EQ (env.Stage(), EnvelopeModule::idle);

    // The reference, segment by segment.
    std::vector<double> expected;
    const double attackLength = Steps (attack, 5.0, step);
    int k = 0;
    // Ends reliably because Segment returns the target itself once the progress reaches 1, not a
    // value just below it.
    do
        expected.push_back (Segment (0.0, 1.0, attackLength, 5.0, ++k));
    while (expected.back() < 1.0);
    const double decayLength = Steps (decay, 10.0, step);
    // Runs up to the gate-off step: past its end the decay formula keeps returning the sustain
    // level, so this covers the sustain stage too.
    for (k = 1; expected.size() < releaseStart; ++k)
        expected.push_back (Segment (1.0, sustain, decayLength, 10.0, k));
    const double releaseLength = Steps (release, 2.5, step);
    for (k = 1; expected.size() < out.size(); ++k)
        expected.push_back (Segment (sustain, 0.0, releaseLength, 2.5, k));

    for (size_t i = 0; i < out.size(); ++i)
    {
        // The sustain is smoothed over the first blocks; the decay starts when it has settled.
        ASSERT_NEAR (out[i] + 0.5, expected[i], 1e-5) << "step " << i;
    }
}

TEST (EnvelopeModule, WithoutAGateTheOutputRestsAtMinusHalf)
{
    VoiceModuleFixture fixture;
    TestModule envelope (*fixture.globals, envelopeKind, 14, Record ({}));
    envelope.Init();
    // A leftover value is planted to show that the whole block is rewritten even when no gate is
    // connected.
    envelope.outputs[0].values[2] = 0.7f;
    envelope.Process();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (envelope.outputs[0].values[i], -0.5f);
}

TEST (EnvelopeModule, ZeroAttackAndDelayStartAtThePeak)
{
    VoiceModuleFixture fixture;
    EnvelopeSettings settings;
    settings.attack = 0;
    GatedEnvelope direct (fixture, settings);
    direct.SetGate (true);
    const std::vector<float> first = direct.Block();
    EXPECT_EQ (direct.Stage(), EnvelopeModule::decay);
    // The sustain is still settling in the first block, hence the factor 0.999 on the target. The
    // length is about 53.8 steps, so the first value lies near 0.9907.
    EXPECT_NEAR (first[0] + 0.5, Segment (1.0, 0.5 * 0.999, Steps (97.6, 10.0, fixture.globals->blockMilliseconds / 4), 10.0, 1), 1e-5);

    settings.preDecayLevel = 0;  // the pre-decay runs first when its target lies below the peak
    settings.preDecayTime = 16256;
    GatedEnvelope preDecay (fixture, settings);
    preDecay.SetGate (true);
    preDecay.Block();
    EXPECT_EQ (preDecay.Stage(), EnvelopeModule::preDecay);
}

TEST (EnvelopeModule, DelayHoldsTheEnvelopeAtZeroFirst)
{
    VoiceModuleFixture fixture;
    EnvelopeSettings settings;
    settings.delay = 16256 * 7 / 14;  // 1500 x 0.05852766 = 87.8 ms
    GatedEnvelope env (fixture, settings);
    env.SetGate (true);
    const double delay = 1500.0 * 0.05852766;
    // With steps of 0.1814 ms this is 483.95 rounded up to 484, so indices 0 to 483 rest and index
    // 484 is the first to rise.
    const int delaySteps = (int) std::ceil (delay / (fixture.globals->blockMilliseconds / 4.0));
    std::vector<float> out;
    for (int b = 0; b < 200; ++b)
        for (float v : env.Block())
            out.push_back (v);
    for (int i = 0; i < delaySteps; ++i)
        ASSERT_EQ (out[(size_t) i], -0.5f) << i;
    EXPECT_GT (out[(size_t) delaySteps], -0.5f) << "the attack starts after the delay";
}

TEST (EnvelopeModule, NoSustainIgnoresTheGateOffAndEndsByItself)
{
    VoiceModuleFixture fixture;
    EnvelopeSettings settings;
    settings.noSustain = 1;
    GatedEnvelope env (fixture, settings);
    env.SetGate (true);
    // Twenty blocks are about 14.5 ms, so the gate falls in the middle of the 70.9 ms attack.
    for (int b = 0; b < 20; ++b)
        env.Block();
    const int stage = env.Stage();
    env.SetGate (false);
    env.Block();
    EXPECT_EQ (env.Stage(), stage) << "the falling edge changes nothing";

    bool triggered = false;
    for (int b = 0; b < 2000 && env.Stage() != EnvelopeModule::idle; ++b)
    {
        env.Block();
        // Collected over all blocks, so the trigger counts even if it is gone by the time the
        // envelope is idle.
        triggered = triggered || env.envelope.outputs[1].values[0] == 1.0f;
    }
    EXPECT_EQ (env.Stage(), EnvelopeModule::idle);
    EXPECT_TRUE (triggered) << "the end trigger fires";
    EXPECT_EQ (env.Block(), (std::vector<float> (4, -0.5f)));
}

TEST (EnvelopeModule, BipolarLevelsAndInversion)
{
    VoiceModuleFixture fixture;
    EnvelopeSettings settings;
    // In this mode the pre-decay level and time words supply the peak and the floor, each read as
    // 2x - 1 and then halved around 0.5.
    settings.mode = 2;
    settings.attack = 0;
    settings.preDecayLevel = 12192;  // 2 x 0.75 - 1 = 0.5: peak 0.75
    settings.preDecayTime = 4064;    // -0.5: floor 0.25
    settings.invert = 1;
    GatedEnvelope env (fixture, settings);
    env.SetGate (true);
    for (int b = 0; b < 400; ++b)
        env.Block();
    EXPECT_EQ (env.Stage(), EnvelopeModule::sustain);
    // Inverted output is 0.5 minus the level, instead of the level minus 0.5.
    EXPECT_FLOAT_EQ (env.Block()[3], 0.5f - 0.5f) << "sustain 0.5 inverted";
    env.SetGate (false);
    for (int b = 0; b < 400; ++b)
        env.Block();
    EXPECT_FLOAT_EQ (env.Block()[3], 0.5f - 0.25f) << "the release ends at the floor";
}

TEST (EnvelopeModule, AmplitudeInputScalesTheOutput)
{
    VoiceModuleFixture fixture;
    EnvelopeSettings settings;
    settings.attack = 0;
    GatedEnvelope env (fixture, settings);
    PortBuffer amplitude (PortBuffer::layoutFourValues);
    for (float& v : amplitude.values)
        v = -0.25f;
    // Passes over the inputs between the gate and the amplitude, leaving them unconnected.
    for (int input = 1; input < EnvelopeModule::amplitudeInput; ++input)
        env.envelope.Skip (input);
    env.envelope.Connect (EnvelopeModule::amplitudeInput, &amplitude);
    env.SetGate (true);
    EXPECT_EQ (env.Block()[3], -0.5f) << "a negative amplitude silences";
    for (float& v : amplitude.values)
        v = 0.5f;
    for (int b = 0; b < 400; ++b)
        env.Block();
    // The amplitude scales the level before the 0.5 is subtracted: 0.5 x 0.5 - 0.5 = -0.25.
    EXPECT_NEAR (env.Block()[3], 0.5f * 0.5f - 0.5f, 1e-5f);
}
