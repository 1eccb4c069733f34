/*
 * Tests a chain of five masses and six springs, held between walls at 0 and 6, against physics
 * worked out in the helpers. A Chain gives the parameters; a Rig writes them into a real module,
 * connects its inputs and runs it block by block, with a sample count that carries on from run to
 * run. The module's masses glide to their set values, so tests that compare with theory first run
 * 400 silent blocks. Modal frequencies and energy are then checked on the running module, the
 * stiffness and damping laws by direct calls.
 */
#include "../effects/EffectTestRig.h"
#include "../voice/SignalAnalysis.h"
#include "../voice/VoiceModuleFixture.h"

#include "VXD/modules/physical/SpringMassModule.h"
#include "VXD/modules/physical/SpringMassWords.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

namespace
{
constexpr int frames = PortBuffer::blockFrames;
constexpr int springMassInstance = 44;
constexpr int masses = SpringMassModule::massCount;
constexpr int springs = SpringMassModule::springCount;
constexpr double rate = 44100.0;

/** A linear chain: its masses, spring stiffnesses (before the stability law) and where it is pushed and heard. */
struct Chain
{
    std::array<float, masses> mass { 1.0f, 1.5f, 0.7f, 1.2f, 0.9f };
    // Spring k joins mass k - 1 to mass k, and the first and last hold the end masses to the
    // walls. These values are a thousandth or two of the stability limit (about 1.9e9 for a mass
    // of 1), where the law multiplies a stiffness by almost exactly 1.5.
    std::array<float, springs> stiffness { 2.0e6f, 2.8e6f, 1.6e6f, 2.2e6f, 1.2e6f, 2.6e6f };
    /** The end masses move in every mode. */
    int pushed = 0;
    int heard = 4;
    // In seconds, and long against the length of a test, so the modes stay narrow and the energy
    // nearly constant.
    float dampingTime = 100.0f;
    float inputGain = 1.0e6f;
};

struct Rig
{
    // Must stay ahead of the module, which is built from the fixture's globals.
    VoiceModuleFixture fixture;
    TestModule module { *fixture.globals, SpringMassModule::kind, springMassInstance, VoiceModuleFixture::Record (SpringMassModule::kind) };
    PortBuffer audio { PortBuffer::layoutBlock };
    PortBuffer controls[4] { PortBuffer { PortBuffer::layoutFourValues }, PortBuffer { PortBuffer::layoutFourValues },
                             PortBuffer { PortBuffer::layoutFourValues }, PortBuffer { PortBuffer::layoutFourValues } };

    explicit Rig (const Chain& chain, bool modulated = false)
    {
        using namespace SpringMassWords;
        // All words and connections are set before Init, which closes the constructor.
        ModuleStateWords words = module.Words();
        for (int j = 0; j < masses; ++j)
            words.SetFloat (Mass (j), chain.mass[(size_t) j]);
        for (int k = 0; k < springs; ++k)
        {
            words.SetFloat (SpringStiffness (k), chain.stiffness[(size_t) k]);
            words.SetInt (SpringType (k), 0);
        }
        words.SetFloat (globalMass, 1.0f);
        words.SetFloat (globalStiffness, 1.0f);
        words.SetFloat (globalDamping, chain.dampingTime);
        words.SetFloat (inputGain, chain.inputGain);
        words.SetFloat (outputGain, 1.0f);
        words.SetInt (inputIndex, chain.pushed);
        words.SetInt (outputIndex, chain.heard);
        module.Connect (SpringMassModule::audioInput, &audio);
        // Without modulation the four control inputs stay unconnected. Their port numbers must
        // follow gainInput in the order gain, mass, stiffness, damping time.
        if (modulated)
            for (int port = 0; port < 4; ++port)
            {
                controls[port].baseValue = 0.0f;
                module.Connect (SpringMassModule::gainInput + port, &controls[port]);
            }
        EXPECT_EQ (module.Init(), 0);
    }

    SpringMassState& State() { return module.As<SpringMassState>(); }

    // The caller owns n, which moves on by one per frame and is not reset here. A caller can
    // therefore note n between runs and place a pulse at that sample of the next run.
    std::vector<float> Run (int blocks, const std::function<float (long)>& input, long& n)
    {
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < frames; ++i, ++n)
                audio.values[i] = input (n);
            module.Process();
            out.insert (out.end(), module.outputs[0].values, module.outputs[0].values + frames);
        }
        return out;
    }
};

/** The stiffness law the chain applies, written from its definition. */
double Effective (double s, double lighter)
{
    // The limit grows with the lighter of the two masses a spring joins, as a light mass is the
    // first to become unstable.
    const double limit = lighter * M_PI * M_PI * rate * rate * 0.1;
    const double y = std::min (s, limit) / limit;
    // The curve has slope 1.5 at 0 and slope 0 at y = 1, so it meets the limit without a corner.
    return (1.5 - 0.5 * y * y) * y * limit;
}

std::array<double, springs> EffectiveStiffnesses (const Chain& chain)
{
    std::array<double, springs> k {};
    for (int s = 0; s < springs; ++s)
    {
        // A wall counts as a mass of 1e6, so the minimum below picks the end mass.
        const double left = s == 0 ? 1e6 : chain.mass[(size_t) s - 1];
        const double right = s == springs - 1 ? 1e6 : chain.mass[(size_t) s];
        k[(size_t) s] = Effective (chain.stiffness[(size_t) s], std::min (left, right));
    }
    return k;
}

/** The eigenvalues of a symmetric matrix by Jacobi rotations. */
std::array<double, masses> Eigenvalues (std::array<std::array<double, masses>, masses> a)
{
    // The sweep count ends the loop, not the threshold: clearing one entry can refill another, so
    // the pairs are visited again and again.
    for (int sweep = 0; sweep < 100; ++sweep)
        for (int p = 0; p < masses; ++p)
            for (int q = p + 1; q < masses; ++q)
            {
                if (std::fabs (a[p][q]) < 1e-12)
                    continue;
                // This angle turns a[p][q] to zero. With equal diagonal entries and a positive
                // a[p][q] it is atan2 (positive, 0) / 2, or 45 degrees.
                const double theta = 0.5 * std::atan2 (2.0 * a[p][q], a[q][q] - a[p][p]);
                const double c = std::cos (theta), s = std::sin (theta);
                for (int k = 0; k < masses; ++k)
                {
                    // Both old values are read first, since the second assignment still needs the
                    // first one unrotated.
                    const double kp = a[k][p], kq = a[k][q];
                    a[k][p] = c * kp - s * kq;
                    a[k][q] = s * kp + c * kq;
                }
                // The same rotation on the rows keeps the matrix symmetric and its eigenvalues
                // unchanged.
                for (int k = 0; k < masses; ++k)
                {
                    const double pk = a[p][k], qk = a[q][k];
                    a[p][k] = c * pk - s * qk;
                    a[q][k] = s * pk + c * qk;
                }
            }
    std::array<double, masses> values {};
    for (int i = 0; i < masses; ++i)
        values[(size_t) i] = a[i][i];
    std::sort (values.begin(), values.end());
    return values;
}

/** The modal frequencies of the linear chain, as its integration (velocity, then position) sounds them. */
std::array<double, masses> ModalFrequencies (const Chain& chain)
{
    const std::array<double, springs> k = EffectiveStiffnesses (chain);
    std::array<std::array<double, masses>, masses> a {};
    for (int i = 0; i < masses; ++i)
    {
        // Springs i and i + 1 both pull on mass i. Dividing the coupling by the root of both
        // masses, not by one mass, keeps the matrix symmetric for unequal masses, as the Jacobi
        // rotations require.
        a[i][i] = (k[(size_t) i] + k[(size_t) i + 1]) / chain.mass[(size_t) i];
        if (i + 1 < masses)
            a[i][i + 1] = a[i + 1][i] = -k[(size_t) i + 1] / std::sqrt ((double) chain.mass[(size_t) i] * chain.mass[(size_t) i + 1]);
    }
    std::array<double, masses> f = Eigenvalues (a);
    // Velocity-then-position steps obey 2 sin (pi f / rate) = sqrt (value) / rate, solved here for
    // f. A root of 2000 gives about 318.3 Hz, close to 2000 / (2 pi); the two part as the root
    // nears 2 * rate, above which asin has no result.
    for (double& value : f)
        value = rate * std::asin (std::sqrt (value) / (2.0 * rate)) / M_PI;
    return f;
}

// Kinetic plus spring energy, using the set masses and not the smoothed ones, so it holds only
// once the glide is over.
double Energy (SpringMassState& s, const Chain& chain)
{
    const std::array<double, springs> k = EffectiveStiffnesses (chain);
    double e = 0.0;
    for (int j = 0; j < masses; ++j)
        e += 0.5 * chain.mass[(size_t) j] * s.velocities[j] * s.velocities[j];
    for (int spring = 0; spring < springs; ++spring)
    {
        const double low = spring == 0 ? 0.0 : s.positions[spring - 1];
        const double high = spring == springs - 1 ? 6.0 : s.positions[spring];
        // The rest length is 1, so masses at 1 to 5 store nothing. With only the first mass moved
        // to 1.1, spring 0 extends by 0.1 and spring 1 by -0.1.
        const double extension = high - low - 1.0;
        e += 0.5 * k[(size_t) spring] * extension * extension;
    }
    return e;
}
} // namespace

TEST (SpringMassModule, WithoutInputTheChainStaysAtRest)
{
    Chain chain;
    Rig rig (chain);
    long n = 0;
    for (float v : rig.Run (400, [] (long) { return 0.0f; }, n))
        ASSERT_EQ (v, 0.0f);
    for (int j = 0; j < masses; ++j)
    {
        // Exact comparison works because whole-number positions give extensions of exactly 0,
        // hence no force while the masses change.
        EXPECT_EQ (rig.State().positions[j], (double) (j + 1));
        EXPECT_EQ (rig.State().velocities[j], 0.0);
        EXPECT_NEAR (rig.State().smoothedMasses[j], chain.mass[(size_t) j], 1e-5f) << "the masses glided in meanwhile";
    }
}

TEST (SpringMassModule, ItRingsAtTheModalFrequenciesOfTheChain)
{
    // The second chain is even, and is pushed and heard at the same end.
    for (const Chain chain : { Chain {}, Chain { { 0.3f, 0.3f, 0.3f, 0.3f, 0.3f }, { 1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 1e6f }, 0, 0 } })
    {
        const std::array<double, masses> expected = ModalFrequencies (chain);
        SCOPED_TRACE (testing::Message() << "modes " << expected[0] << " to " << expected[4] << " Hz");
        Rig rig (chain);
        long n = 0;
        rig.Run (400, [] (long) { return 0.0f; }, n);  // the masses settle
        const long start = n;
        // A single-sample pulse contains all frequencies equally, so it strikes every mode at
        // once.
        const std::vector<float> out = rig.Run (1024, [start] (long i) { return i == start ? 1.0f : 0.0f; }, n);
        const std::vector<double> spectrum = vexel_test::Spectrum (out);
        const double bin = rate / (double) out.size();
        const double loudest = *std::max_element (spectrum.begin(), spectrum.end());

        for (double f : expected)
        {
            const int centre = (int) std::lround (f / bin);
            int peak = centre - 4;
            // The strongest bin within four of the prediction is taken; the tighter half-bin check
            // comes after interpolation.
            for (int b = centre - 4; b <= centre + 4; ++b)
                if (spectrum[(size_t) b] > spectrum[(size_t) peak])
                    peak = b;
            const double l = spectrum[(size_t) peak - 1], c = spectrum[(size_t) peak], r = spectrum[(size_t) peak + 1];
            // A parabola through the three bins puts the top between them: l = 1, c = 4, r = 3
            // gives 0.5 * -2 / -4, a quarter bin towards r.
            const double measured = ((double) peak + 0.5 * (l - r) / (l - 2.0 * c + r)) * bin;
            EXPECT_NEAR (measured, f, 0.5 * bin) << "mode at " << f;
            EXPECT_GT (c, 1e-4 * loudest) << "mode at " << f << " is heard";
            EXPECT_GT (c, 2.0 * spectrum[(size_t) peak + 12]) << "a peak";
        }
    }
}

TEST (SpringMassModule, ItsEnergyNeverGrows)
{
    Chain chain;
    Rig rig (chain);
    long n = 0;
    rig.Run (400, [] (long) { return 0.0f; }, n);
    const long start = n;
    double early = 0.0, late = 0.0;
    for (int block = 0; block < 2800; ++block)
    {
        // The push covers the first 16 samples only, so the early maximum, taken from block 3 on,
        // sees a chain left to itself.
        rig.Run (1, [start] (long i) { return i < start + 16 ? 1.0f : 0.0f; }, n);
        const double e = Energy (rig.State(), chain);
        if (block > 2 && block < 70)
            early = std::max (early, e);
        if (block >= 2100)
            late = std::max (late, e);
    }
    ASSERT_GT (early, 0.0);
    // Maxima over many blocks are compared, with 2 percent to spare, because this kind of
    // integration lets the computed energy waver around a steady level.
    EXPECT_LT (late, early * 1.02);
    EXPECT_GT (late, early * 0.8) << "lightly damped, it keeps ringing";
}

TEST (SpringMassModule, AStiffnessAboveTheStabilityLimitIsBentDownToIt)
{
    constexpr float mass = 0.5f;
    const float limit = (float) (mass * M_PI * M_PI * rate * rate * 0.1);
    EXPECT_FLOAT_EQ (SpringMassModule::EffectiveStiffness (10.0f * limit, mass, (float) rate), limit);
    EXPECT_FLOAT_EQ (SpringMassModule::EffectiveStiffness (limit, mass, (float) rate), limit);
    // At y = 0.5 the law gives (1.5 - 0.125) * 0.5 = 0.6875.
    EXPECT_FLOAT_EQ (SpringMassModule::EffectiveStiffness (0.5f * limit, mass, (float) rate), 0.6875f * limit);
    EXPECT_EQ (SpringMassModule::EffectiveStiffness (-5.0f, mass, (float) rate), 0.0f);
    float previous = 0.0f;
    // Steps from a twentieth of the limit to twice it; from i = 20 on the result has to stay
    // level.
    for (int i = 1; i <= 40; ++i)
    {
        const float k = SpringMassModule::EffectiveStiffness (limit * (float) i / 20.0f, mass, (float) rate);
        EXPECT_GE (k, previous);
        EXPECT_LE (k, limit);
        previous = k;
    }
}

TEST (SpringMassModule, ADampingTimeOfAFewSamplesOrLessStillDamps)
{
    // The damping factor of a time t is e^(-1 / (rate t)): always 0 to 1,
    // however short the time (a damping modulation near -1).
    for (const float seconds : { 100.0f, 1.0f, 1e-3f, 1e-5f, 1e-7f, 1e-9f, 0.0f, -1.0f })
    {
        // Put straight into the formula, 0 would divide by zero and -1 would give a factor above
        // 1, which feeds the motion.
        const float d = SpringMassModule::DampingFactor (seconds, (float) rate);
        EXPECT_GE (d, 0.0f) << seconds;
        EXPECT_LE (d, 1.0f) << seconds;
    }
    EXPECT_NEAR (SpringMassModule::DampingFactor (1.0f, (float) rate), std::exp (-1.0 / rate), 1e-7);
}

TEST (SpringMassModule, ItStaysFiniteUnderExtremeModulation)
{
    // Inputs 1 to 4 scale the gain, masses, stiffnesses and damping time by (1 + value).
    struct Case { float gain, mass, stiffness, damping; };
    // A value of -1 scales to 0 and anything lower to a negative factor: -2 turns a mass of 1 into
    // -1. The damping of -0.9999999 leaves about 1.2e-5 s of the 100 s, roughly half a sample.
    for (const Case c : { Case { 0.0f, 0.0f, 0.0f, -0.9999999f }, Case { 0.0f, 0.0f, 0.0f, -1.0f }, Case { 0.0f, -1.0f, 0.0f, 0.0f },
                          Case { 0.0f, -2.0f, 1e6f, -1.0f }, Case { 1e3f, 1e6f, 1e6f, 1e6f }, Case { 0.0f, 0.0f, -5.0f, 0.0f } })
    {
        SCOPED_TRACE (testing::Message() << c.gain << " " << c.mass << " " << c.stiffness << " " << c.damping);
        for (int type : { 0, 1, 2 })
        {
            Chain chain;
            chain.inputGain = 5e9f;
            Rig rig (chain, true);
            // Replaces the type 0 that the constructor gave each spring, before the first block
            // runs.
            for (int k = 0; k < springs; ++k)
                rig.module.Words().SetInt (SpringMassWords::SpringType (k), type);
            const float values[4] { c.gain, c.mass, c.stiffness, c.damping };
            for (int port = 0; port < 4; ++port)
                std::fill (rig.controls[port].values, rig.controls[port].values + 4, values[port]);
            vexel_test::NoiseSource noise;
            long n = 0;
            const std::vector<float> out = rig.Run (400, [&] (long) { return noise.Next(); }, n);
            ASSERT_TRUE (vexel_test::AllFinite (out)) << "type " << type;
            // The state is checked too, as the output follows one mass only.
            for (int j = 0; j < masses; ++j)
            {
                ASSERT_TRUE (std::isfinite (rig.State().positions[j]));
                ASSERT_TRUE (std::isfinite (rig.State().velocities[j]));
            }
        }
    }
}
