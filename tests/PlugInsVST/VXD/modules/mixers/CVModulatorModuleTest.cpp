/*
 * Runs a CV modulator for one block per combination of settings and compares its output first with
 * values worked out by hand, then with its limits. Both tests build a fresh fixture and module for
 * each combination, write the settings as words, connect the inputs, and call Init before Process.
 * The connections choose the formula, so an input that carries zero is a different case from one
 * left open.
 */
#include "../voice/VoiceModuleFixture.h"

#include "VXD/modules/mixers/CVModulatorModule.h"
#include "VXD/modules/mixers/CVModulatorWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace NORVELL_VEXEL;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

namespace
{
constexpr int firstCvInstance = 38;
} // namespace

TEST (CVModulatorModule, ItScalesAndOffsetsItsSignal)
{
    // Without connections: dc offset x gain. With a signal: gain x signal +
    // (dc offset - 0.5) x 2. With an amplitude input S: (am offset x 2 - 1 + S)
    // x gain x signal + (dc offset - 0.5) x 2, and a base of S x 0.5 x gain.
    struct Case
    {
        bool signal, amplitude;
        float gain, dc, am, x, s;
        float value, base;
    };
    // The last row traces as follows: the amplitude factor is 0.5 x 2 - 1 + 0.5 = 0.5, times gain
    // 0.5 and signal 0.5 gives 0.125, and the offset adds (0.25 - 0.5) x 2 = -0.5, so -0.375. The
    // base stays 0.5 in the first row although the gain is 0.8; with a signal alone it is half the
    // gain.
    const Case cases[] {
        { false, false, 0.8f, 0.5f, 0.0f, 0.0f, 0.0f, 0.4f, 0.5f },
        { true, false, 0.5f, 0.5f, 0.0f, 0.6f, 0.0f, 0.3f, 0.25f },
        { true, false, 1.0f, 0.75f, 0.0f, -0.2f, 0.0f, 0.3f, 0.5f },
        { true, true, 1.0f, 0.5f, 0.75f, 0.4f, 0.25f, 0.3f, 0.125f },
        { true, true, 0.5f, 0.25f, 0.5f, 0.5f, 0.5f, -0.375f, 0.125f },
    };
    for (const Case& c : cases)
    {
        VoiceModuleFixture fixture;
        TestModule cv (*fixture.globals, CVModulatorModule::kind, firstCvInstance, VoiceModuleFixture::Record (CVModulatorModule::kind));
        cv.Words().SetFloat (CVModulatorWords::gain, c.gain);
        cv.Words().SetFloat (CVModulatorWords::dcOffset, c.dc);
        cv.Words().SetFloat (CVModulatorWords::amOffset, c.am);
        PortBuffer signal { PortBuffer::layoutFourValues }, amplitude { PortBuffer::layoutFourValues };
        signal.baseValue = amplitude.baseValue = 0.0f;
        std::fill (std::begin (signal.values), std::begin (signal.values) + 4, c.x);
        std::fill (std::begin (amplitude.values), std::begin (amplitude.values) + 4, c.s);
        if (c.signal)
            cv.Connect (CVModulatorModule::signalInput, &signal);
        if (c.amplitude)
            cv.Connect (CVModulatorModule::amplitudeInput, &amplitude);
        ASSERT_EQ (cv.Init(), 0);
        cv.Process();
        EXPECT_NEAR (cv.outputs[0].values[0], c.value, 1e-6f);
        EXPECT_NEAR (cv.outputs[0].baseValue, c.base, 1e-6f);
    }
}

TEST (CVModulatorModule, ItsOutputStaysWithinMinusOneAndOne)
{
    // Infinity matters together with the gain of 0, since their product is NaN in float arithmetic
    // and a plain clamp may let that through.
    const float extremes[] { -1e9f, -2.0f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 1e9f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity() };
    for (float gain : { 0.0f, 1.0f, 2.0f })
        for (float dc : { 0.0f, 1.0f, 2.0f })
            for (float x : extremes)
                for (bool amplitude : { false, true })
                {
                    SCOPED_TRACE (testing::Message() << gain << " " << dc << " " << x << " " << amplitude);
                    VoiceModuleFixture fixture;
                    TestModule cv (*fixture.globals, CVModulatorModule::kind, firstCvInstance,
                                   VoiceModuleFixture::Record (CVModulatorModule::kind));
                    cv.Words().SetFloat (CVModulatorWords::gain, gain);
                    cv.Words().SetFloat (CVModulatorWords::dcOffset, dc);
                    cv.Words().SetFloat (CVModulatorWords::amOffset, 1.0f);
                    PortBuffer signal { PortBuffer::layoutFourValues };
                    std::fill (std::begin (signal.values), std::begin (signal.values) + 4, x);
                    cv.Connect (CVModulatorModule::signalInput, &signal);
                    // One buffer feeds both inputs, so S equals the signal. Gain 2, offset 2 and
                    // signal 1 would give (1 + 1) x 2 x 1 + 3 = 7 if nothing limited it.
                    if (amplitude)
                        cv.Connect (CVModulatorModule::amplitudeInput, &signal);
                    ASSERT_EQ (cv.Init(), 0);
                    cv.Process();
                    const float v = cv.outputs[0].values[0];
                    // Comparisons with NaN are false, so an output that is not a number fails here
                    // as well.
                    EXPECT_TRUE (v >= -1.0f && v <= 1.0f) << v;
                }
}
