// The multimode filter (kind 51) against a double-precision computation of its
// equations, then its switches, clamps, bypass fade and its inputs.

#include "LadderFilterRig.h"

#include "VXD/modules/runtime/EngineBlock.h"
#include "VXD/modules/filters/MultiModeFilterModule.h"
#include "VXD/modules/filters/MultiModeFilterWords.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::ModuleRig;

namespace
{
constexpr int frames = EngineBlock::frames;
constexpr double pi = 3.14159265358979323846;
// Rig writes this into the module's noise state and the reference starts from it too, so both draw
// the same sequence and can be compared sample by sample.
constexpr uint32_t seed = 0x13579bdfu;

struct Settings
{
    const char* what;
    float cutoff;      // Hz, as the handler stores it
    float resonance;   // 0.9 x the column
    float mode;
    int bandPass;      // "bp_multimode": 0 band-pass alone
    double rate = 44100.0;
};

/** Semitones to a ratio as the engine's narrow table interpolates them: between
    the whole semitones on either side of the value truncated toward zero. */
double Ratio (double semitones)
{
    // A value just above zero mixes the ratios of 0 and 1 semitone: 0.05 gives 0.95 x 1 + 0.05 x
    // 1.05946 = 1.00297. Negative values truncate toward zero as well, so -0.05 extrapolates from
    // the same pair, 1.05 x 1 - 0.05 x 1.05946 = 0.99703, instead of using the pair below.
    const double whole = std::trunc (semitones);
    const double f = semitones - whole;
    return (1 - f) * std::pow (2.0, whole / 12.0) + f * std::pow (2.0, (whole + 1) / 12.0);
}

/** The first noise value of a block, as the filter draws it from `seed`. */
double FirstNoise()
{
    // The unsigned product wraps modulo 2^32, which is part of the sequence. Scaling by 2^-31
    // gives 0 up to 2, so after the subtraction the noise runs from -0.5 to just under 1.5 and is
    // not centred on zero.
    const uint32_t next = seed * 196314165u + 907633515u;
    return next * std::pow (2.0, -31) - 0.5;
}

/** The filter's equations in double precision. */
class ReferenceMultiMode
{
public:
    explicit ReferenceMultiMode (const Settings& s) : settings (s), cutoff (s.cutoff), noise (seed) {}

    // Works out the targets once per block, then ramps from the previous block's values to the new
    // ones while filtering. State carries over, so blocks must be passed in order, one call for
    // each block the module processes.
    void Block (const float* left, const float* right, double* outLeft, double* outRight, bool bypassed = false)
    {
        const double rate = settings.rate;
        // The draw comes before the first use of the noise, so the first block sees the value
        // after the seed, as FirstNoise computes it.
        Step();
        const double n = noise * std::pow (2.0, -31) - 0.5;
        cutoff += (settings.cutoff - cutoff) * 0.01 * 44100.0 / rate;
        // The noise detunes the cutoff by -0.05 to 0.15 semitones. Clamping after the detuning
        // keeps the noise from pushing the cutoff past either limit.
        const double fc = std::clamp (Ratio (n * 0.1) * cutoff, 20.0, 20000.0);
        const double modeTarget = std::clamp ((double) settings.mode, 0.0, 1.0);
        const double bandTarget = settings.bandPass != 0 ? 0.0 : 1.0;
        const double gTarget = std::tan (pi * fc / rate * 0.5);
        const double r = settings.resonance + n * 0.01;
        // Resonance 0 without noise gives a hair over 2, which the clamp cuts to 2; 0.5 gives
        // about 1.018, and 1 gives the lower limit. The clamp also catches noise that takes the
        // resonance past 1 or below 0.
        const double rTarget = std::clamp ((1 - r) * 1.9636412 + 0.036358833, 0.036358833, 2.0);
        // The ramp starts must be saved before the four values below move on. On the first block
        // start and end are both the target, so nothing glides up from the initial zeros; later a
        // mode going from 0 to 1 ends its blocks at 0.4, 0.64 and so on.
        const double m0 = first ? modeTarget : mode, q0 = first ? bandTarget : band, g0 = first ? gTarget : g,
                     r0 = first ? rTarget : damping;
        mode = first ? modeTarget : mode + (modeTarget - mode) * 0.4;
        band = first ? bandTarget : band + (bandTarget - band) * 0.5;
        g = first ? gTarget : g + (gTarget - g) * 0.4;
        damping = first ? rTarget : damping + (rTarget - damping) * 0.1;
        first = false;
        // Extra gain for the second integrator only, growing from zero at 5 kHz: at 12 kHz it is
        // 7000 x 0.0002 x 0.2 = 0.28.
        const double e = fc > 5000 ? (fc - 5000) * 0.0002 * 0.2 : 0.0;
        const double w = 2 * pi * 50 / rate;

        const float* in[2] { left, right };
        double* out[2] { outLeft, outRight };
        for (int i = 0; i < frames; ++i)
        {
            // The last sample stops one step short of the block's end value; the next block starts
            // exactly there, so the ramps join without a repeated value.
            const double m = m0 + (mode - m0) * i / frames, q = q0 + (band - q0) * i / frames;
            double filtered[2];
            for (int c = 0; c < 2; ++c)
            {
                const double x = 0.5 * in[c][i];
                double lp = 0, bp = 0, hp = 0;
                // Each sample is filtered in two half-steps on the same held input, while the
                // coefficients ramp in steps of half a sample.
                for (int sub = 0; sub < 2; ++sub)
                {
                    const int j = 2 * i + sub;
                    const double gj = g0 + (g - g0) * j / (2.0 * frames), rj = r0 + (damping - r0) * j / (2.0 * frames);
                    const double a1 = gj / ((rj + gj) * gj + 1), b1 = 2 * (rj + gj) * a1;
                    const double g2 = gj + e, a2 = g2 / ((g2 + rj) * g2 + 1);
                    // The drive adds the current and previous inputs and subtracts the fed-back
                    // second state twice. In the second half-step xPrev already equals x, so the
                    // input part is 2x.
                    const double u = std::tanh (x + ch[c].xPrev - 2 * ch[c].s2);
                    const double s1 = ch[c].s1 + a1 * u - b1 * ch[c].s1;
                    // Both updates read the old first state; storing s1 into the channel before
                    // this line would change the result.
                    const double s2 = ch[c].s2 + g2 * a2 * u + 2 * a2 * ch[c].s1;
                    ch[c].xPrev = x;
                    ch[c].s1 = s1;
                    ch[c].s2 = s2;
                    lp += s2;
                    bp += s1;
                    hp += x - s2 - rj * s1;
                    // The value is not used here, but the generator moves on once per half-step
                    // and channel. Dropping this would give every block after the first a
                    // different noise value from the module's.
                    Step();
                }
                // The three sums cover two half-steps, so 0.75 is 1.5 times their average. At q =
                // 1 the low/high mix has weight zero and the mode no longer matters.
                filtered[c] = 0.75 * ((lp * (1 - m) + hp * m) * (1 - q) + bp * q);
            }
            // Moves once per sample, outside the channel loop, so both channels share one fade. It
            // steps before it is applied: the first bypassed sample already uses 0.95.
            fade = bypassed ? fade * 0.95 : fade + 0.05 * (1 - fade);
            if (fade < 1e-10)
                fade = 0;
            // Swings between -0.05 and 0 at 50 Hz, so the output loses up to 5% of the change
            // since the previous filtered sample.
            const double a = -0.025 * (1 + std::sin (phase + i * w));
            for (int c = 0; c < 2; ++c)
            {
                const double y = filtered[c] + a * (filtered[c] - ch[c].previous);
                // Keeps the filtered value, not y, so the correction does not feed back into
                // itself.
                ch[c].previous = filtered[c];
                out[c][i] = y * fade + 0.5 * in[c][i] * (1 - fade);
            }
        }
        phase += frames * w;
        // Removes whole turns so that the phase stays small however many blocks run.
        phase -= 2 * pi * std::trunc (phase / (2 * pi));
    }

private:
    void Step() { noise = noise * 196314165u + 907633515u; }

    struct Channel
    {
        double s1 = 0, s2 = 0, xPrev = 0, previous = 0;
    };
    Settings settings;
    double cutoff;
    uint32_t noise;
    double g = 0, damping = 2, mode = 0, band = 0, phase = 0, fade = 1;
    bool first = true;
    Channel ch[2];
};

/** The module with its record and two outputs. */
struct Rig : ModuleRig<MultiModeFilterState>
{
    PortBuffer left { PortBuffer::layoutBlock }, right { PortBuffer::layoutBlock };

    explicit Rig (const Settings& s) : ModuleRig (ModuleKinds::multiModeFilter, s.rate)
    {
        // Values go straight into the record, not through the SET handler, which is why Settings
        // holds them in their stored form.
        Values().SetFloat (MultiModeFilterWords::cutoff, s.cutoff);
        Values().SetFloat (MultiModeFilterWords::resonance, s.resonance);
        Values().SetFloat (MultiModeFilterWords::multiMode, s.mode);
        Values().SetInt (MultiModeFilterWords::bandPassMode, s.bandPass);
        state.SetOutput (0, &left);
        state.SetOutput (1, &right);
        EXPECT_EQ (Init(), 0);
        // Set after Init so that the seed replaces whatever noise state Init leaves.
        state.noise = seed;
    }

    void Block (const float* l, const float* r, float cutoffModulation = 0.0f)
    {
        MultiModeFilterInputs inputs;
        inputs.left = l;
        inputs.right = r;
        inputs.cutoffModulation = cutoffModulation;
        MultiModeFilterModule::ProcessBlock (state, inputs);
    }
};

struct Signal
{
    std::vector<float> left, right;
};

/** Two different signals: a chord on the left, noise on the right. */
Signal TestSignal (int blocks)
{
    // Different channels expose swapped inputs or state shared between the two sides. The sines
    // advance per sample index, so their pitch scales with the sample rate.
    Signal s;
    uint32_t n = 99;
    for (int i = 0; i < blocks * frames; ++i)
    {
        s.left.push_back ((float) (0.3 * std::sin (0.031 * i) + 0.2 * std::sin (0.9 * i) + 0.1 * std::sin (2.4 * i)));
        n = n * 1664525u + 1013904223u;
        s.right.push_back ((float) ((int32_t) n * 4.656613e-10 * 0.4));
    }
    return s;
}

const std::vector<Settings>& Cases()
{
    static const std::vector<Settings> cases {
        { "low-pass at 800 Hz", 800.0f, 0.45f, 0.0f, 1 },
        { "high-pass at 2 kHz, resonant", 2000.0f, 0.85f, 1.0f, 1 },
        { "between low and high", 1200.0f, 0.3f, 0.4f, 1 },
        { "band-pass", 3000.0f, 0.6f, 0.7f, 0 },
        { "above 5 kHz, where the low state runs faster", 12000.0f, 0.5f, 0.0f, 1 },
        { "at the top", 30000.0f, 0.2f, 1.0f, 1 },
        { "at 96 kHz", 5000.0f, 0.7f, 0.0f, 1, 96000.0 },
    };
    return cases;
}
} // namespace

TEST (MultiModeFilterModule, OutputsFollowTheEquations)
{
    for (const Settings& s : Cases())
    {
        SCOPED_TRACE (s.what);
        Rig rig (s);
        ReferenceMultiMode reference (s);
        const int blocks = 120;
        const Signal in = TestSignal (blocks);
        double worst = 0, peak = 0;
        for (int b = 0; b < blocks; ++b)
        {
            const float* l = in.left.data() + b * frames;
            const float* r = in.right.data() + b * frames;
            rig.Block (l, r);
            double el[frames], er[frames];
            reference.Block (l, r, el, er);
            for (int i = 0; i < frames; ++i)
            {
                worst = std::max ({ worst, std::fabs (rig.left.values[i] - el[i]), std::fabs (rig.right.values[i] - er[i]) });
                peak = std::max ({ peak, std::fabs (el[i]), std::fabs (er[i]) });
            }
        }
        // Without this, two silent outputs would agree and pass. The error limit below is relative
        // to this peak, plus a small absolute allowance.
        ASSERT_GT (peak, 0.01);
        EXPECT_LT (worst, 1e-4 * peak + 1e-6);
    }
}

TEST (MultiModeFilterModule, BandPassModeZeroGivesTheBandPassWhateverTheMode)
{
    const Signal in = TestSignal (40);
    std::vector<float> outputs[2];
    for (int m = 0; m < 2; ++m)
    {
        Rig rig ({ "", 1500.0f, 0.5f, (float) m, 0 });
        for (int b = 0; b < 40; ++b)
        {
            rig.Block (in.left.data() + b * frames, in.right.data() + b * frames);
            outputs[m].insert (outputs[m].end(), rig.left.values, rig.left.values + frames);
        }
    }
    // Exact equality holds because the band-pass has full weight from the first block, with no
    // glide that would let the mode through.
    EXPECT_EQ (outputs[0], outputs[1]);

    // And it is a band-pass: both far ends fall away.
    auto gainDb = [] (double hz, int bandPass, float mode) {
        Rig rig ({ "", 1500.0f, 0.5f, mode, bandPass });
        return vexel_test::SteadyGainDb (hz, 44100.0, [&] (const float* in, float* out) {
            rig.Block (in, in);
            std::copy (rig.left.values, rig.left.values + frames, out);
        });
    };
    const double centre = gainDb (1500, 0, 0.0f);
    EXPECT_GT (centre - gainDb (60, 0, 0.0f), 15.0);
    EXPECT_GT (centre - gainDb (15000, 0, 0.0f), 15.0);
    // Any other value crossfades low-pass to high-pass.
    EXPECT_GT (gainDb (60, 3, 0.0f) - gainDb (15000, 3, 0.0f), 30.0);
    EXPECT_GT (gainDb (15000, 3, 1.0f) - gainDb (60, 3, 1.0f), 30.0);
}

TEST (MultiModeFilterModule, CutoffsAreClampedTo20HzAnd20kHz)
{
    struct Case { float cutoff; float modulation; double hz; };
    // Each case lies at or beyond a limit and is pushed outward by modulation or by its own
    // distance, so the small noise detuning cannot bring it back into range.
    const Case cases[] { { 20.0f, -1.0f, 20.0 }, { 10.0f, 0.0f, 20.0 }, { 20000.0f, 1.0f, 20000.0 }, { 30000.0f, 0.0f, 20000.0 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.cutoff);
        Rig rig ({ "", c.cutoff, 0.5f, 0.0f, 1 });
        float silence[frames] {};
        rig.Block (silence, silence, c.modulation);
        // The expected value is about 0.00071 at 20 Hz and 0.864 at 20 kHz.
        EXPECT_FLOAT_EQ (rig.state.frequency, (float) std::tan (pi * c.hz / 44100.0 * 0.5)) << "the first block takes its target";
    }
}

TEST (MultiModeFilterModule, ResonanceSetsTheDampingBetweenItsEnds)
{
    // "res" 0 damps the most (about 2), a resonance of 1 the least; the block's
    // noise moves the resonance by up to 0.015.
    for (const float resonance : { 0.0f, 0.5f, 1.0f })
    {
        Rig rig ({ "", 1000.0f, resonance, 0.0f, 1 });
        float silence[frames] {};
        rig.Block (silence, silence);
        const double r = resonance + FirstNoise() * 0.01;
        const double expected = std::clamp ((1 - r) * 1.9636412 + 0.036358833, 0.036358833, 2.0);
        EXPECT_NEAR (rig.state.damping, expected, 1e-6) << resonance;
    }
    Rig open ({ "", 1000.0f, 0.0f, 0.0f, 1 });
    EXPECT_EQ (open.state.damping, 2.0f) << "before the first block";
}

TEST (MultiModeFilterModule, TheBypassFadeReachesZeroAtSample449ThenPassesTheHalvedInput)
{
    Rig rig ({ "", 1000.0f, 0.5f, 0.0f, 1 });
    rig.Values().SetInt (MultiModeFilterWords::bypass, 1);
    const Signal in = TestSignal (20);
    // 14 blocks of 32 samples are 448 fade steps.
    for (int b = 0; b < 14; ++b)
        rig.Block (in.left.data() + b * frames, in.right.data() + b * frames);
    // 448 samples in: 0.95^448 is still above the floor, and one more step takes it below.
    EXPECT_GT (rig.state.bypassFade, 1e-10f);
    // 0.95^448 is about 1.05e-10; one more step gives about 0.995e-10, below the floor, so sample
    // 449 is the first at zero.
    EXPECT_NEAR (rig.state.bypassFade, std::pow (0.95, 448), 1e-12);
    EXPECT_LT (rig.state.bypassFade * 0.95f, 1e-10f);
    for (int b = 14; b < 20; ++b)
    {
        rig.Block (in.left.data() + b * frames, in.right.data() + b * frames);
        EXPECT_EQ (rig.state.bypassFade, 0.0f);
        for (int i = 0; i < frames; ++i)
        {
            ASSERT_EQ (rig.left.values[i], 0.5f * in.left[(size_t) (b * frames + i)]);
            ASSERT_EQ (rig.right.values[i], 0.5f * in.right[(size_t) (b * frames + i)]);
        }
    }

    // Switched back on it fades in again.
    rig.Values().SetInt (MultiModeFilterWords::bypass, 0);
    rig.Block (in.left.data(), in.right.data());
    // One block back on gives 1 - 0.95^32, about 0.806.
    EXPECT_NEAR (rig.state.bypassFade, 1.0 - std::pow (0.95, 32), 1e-5);
}

TEST (MultiModeFilterModule, TheInputBuffersAreLeftAsTheyWere)
{
    // The buffers it reads belong to the modules before it.
    Rig rig ({ "", 1000.0f, 0.5f, 0.0f, 1 });
    const Signal in = TestSignal (1);
    std::vector<float> left = in.left, right = in.right;
    rig.Block (left.data(), right.data());
    EXPECT_EQ (left, in.left);
    EXPECT_EQ (right, in.right);
}

TEST (MultiModeFilterModule, TheVoicePathNeedsBothAudioInputs)
{
    // With one input connected it filters silence; with both, what they carry.
    for (const bool both : { false, true })
    {
        vexel_test::ModuleRig<MultiModeFilterState> rig (ModuleKinds::multiModeFilter);
        rig.Values().SetFloat (MultiModeFilterWords::cutoff, 5000.0f);
        rig.Values().SetInt (MultiModeFilterWords::bandPassMode, 1);
        PortBuffer left { PortBuffer::layoutBlock }, right { PortBuffer::layoutBlock }, source { PortBuffer::layoutBlock };
        rig.state.SetOutput (0, &left);
        rig.state.SetOutput (1, &right);
        ASSERT_EQ (rig.Init(), 0);
        std::fill (source.values, source.values + frames, 0.5f);
        ModuleConnectionEntry entries[2] {};
        // 16256 is a full-scale amount, so each connection passes its source at 1.
        entries[0].amount = entries[1].amount = 16256;
        PortBuffer* sources[] { &source, &source };
        uint8_t counts[MultiModeFilterModule::inputCount] { 1, (uint8_t) (both ? 1 : 0), 0, 0, 0 };
        for (int b = 0; b < 20; ++b)
            MultiModeFilterModule::Process (rig.state, entries, sources, counts);
        // Looks at the last sample of the twentieth block, when the constant 0.5 input has had 640
        // samples to come through.
        EXPECT_EQ (std::fabs (left.values[31]) > 0.01f, both);
    }
}
