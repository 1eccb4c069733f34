// vexel-host on a plug-in whose kit hears the level and timbre effects and the
// mixers, modulators and physical models: each effect on the first insert of
// every track of the tests' groove, and each module in a voice of its own,
// measured against the dry render, finite on noise louder than full scale and
// silent at rest.

#include "RtasHostFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace
{
using vexel_test::HostRun;
namespace fs = std::filesystem;

constexpr int rate = 44100;
constexpr int full = 16256;

// The kinds as the plug-in numbers them.
namespace Kind
{
    constexpr int miniMixer = 9;
    constexpr int ringMod = 13;
    constexpr int bodShift = 14;
    constexpr int bitCrusher = 23;
    constexpr int distortion = 32;
    constexpr int compressor = 63;
    constexpr int cvModulator = 73;
    constexpr int karplusStrong = 82;
    constexpr int springMass = 83;
    constexpr int mdaDegrade = 88;
    constexpr int mdaRoundPanner = 90;
    constexpr int mdaSubBass = 91;
    constexpr int mdaLimiter = 92;
    /** No module: the voice's oscillator straight to its amplifiers. */
    constexpr int none = -1;
}

/** What the checks measure of a stereo render, from frame `from` to `to`. */
struct Measures
{
    bool finite = true;
    double peak = 0.0;
    double rms = 0.0;
    /** The share of the energy below about 100 Hz. */
    double lowShare = 0.0;
    /** The share of the energy above about 4 kHz. */
    double highShare = 0.0;
    /** Energy of left minus right over energy of left plus right. */
    double sideShare = 0.0;
};

Measures Measure (const juce::AudioBuffer<float>& b, int from = 0, int to = -1)
{
    Measures m;
    to = to < 0 ? b.getNumSamples() : std::min (to, b.getNumSamples());
    if (b.getNumChannels() < 2 || to <= from)
        return m;
    // One-pole splits: low is the first low-pass, high what a second low-pass leaves.
    const double lowPole = std::exp (-2.0 * std::numbers::pi * 100.0 / rate);
    const double highPole = std::exp (-2.0 * std::numbers::pi * 4000.0 / rate);
    double energy = 0.0, low = 0.0, high = 0.0, side = 0.0, mid = 0.0;
    for (int c = 0; c < 2; ++c)
    {
        double l1 = 0.0, l2 = 0.0, h1 = 0.0;
        for (int i = from; i < to; ++i)
        {
            const double x = b.getSample (c, i);
            if (! std::isfinite (x))
            {
                m.finite = false;
                continue;
            }
            l1 = lowPole * l1 + (1.0 - lowPole) * x;
            l2 = lowPole * l2 + (1.0 - lowPole) * l1;
            h1 = highPole * h1 + (1.0 - highPole) * x;
            energy += x * x;
            low += l2 * l2;
            high += (x - h1) * (x - h1);
            m.peak = std::max (m.peak, std::fabs (x));
        }
    }
    for (int i = from; i < to; ++i)
    {
        const double l = b.getSample (0, i), r = b.getSample (1, i);
        if (std::isfinite (l) && std::isfinite (r))
        {
            side += (l - r) * (l - r);
            mid += (l + r) * (l + r);
        }
    }
    m.rms = std::sqrt (energy / (2.0 * (to - from)));
    m.lowShare = energy > 0.0 ? low / energy : 0.0;
    m.highShare = energy > 0.0 ? high / energy : 0.0;
    m.sideShare = mid > 0.0 ? side / mid : 0.0;
    return m;
}

/** The level of the frequency `hz` in the left channel over [from, to), by a Hann-windowed Goertzel sum. */
double LevelAt (const juce::AudioBuffer<float>& b, double hz, int from, int to)
{
    to = std::min (to, b.getNumSamples());
    const double w = 2.0 * std::numbers::pi * hz / rate;
    double re = 0.0, im = 0.0;
    const int n = to - from;
    for (int i = 0; i < n; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * i / n);
        const double x = window * b.getSample (0, from + i);
        re += x * std::cos (w * i);
        im -= x * std::sin (w * i);
    }
    return 4.0 * std::sqrt (re * re + im * im) / n;
}

/** The strongest frequency of the left channel over [from, to) between `low` and `high` Hz, in 1 Hz steps. */
double StrongestFrequency (const juce::AudioBuffer<float>& b, double low, double high, int from, int to)
{
    double best = low, bestLevel = -1.0;
    for (double hz = low; hz <= high; hz += 1.0)
        if (const double level = LevelAt (b, hz, from, to); level > bestLevel)
        {
            bestLevel = level;
            best = hz;
        }
    return best;
}

/** The period in frames of the left channel over [from, to): the lag, from `shortest` to
    `longest` frames, at which it best matches itself, refined between the frames around it. */
double Period (const juce::AudioBuffer<float>& b, int shortest, int longest, int from, int to)
{
    std::vector<double> match ((size_t) longest + 2, 0.0);
    for (int lag = shortest - 1; lag <= longest + 1; ++lag)
    {
        double sum = 0.0, energy = 0.0;
        for (int i = from; i + lag < to; ++i)
        {
            sum += (double) b.getSample (0, i) * b.getSample (0, i + lag);
            energy += (double) b.getSample (0, i) * b.getSample (0, i);
        }
        match[(size_t) lag] = energy > 0.0 ? sum / energy : 0.0;
    }
    int best = shortest;
    for (int lag = shortest; lag <= longest; ++lag)
        if (match[(size_t) lag] > match[(size_t) best])
            best = lag;
    const double a = match[(size_t) best - 1], c = match[(size_t) best], d = match[(size_t) best + 1];
    const double bend = a - 2.0 * c + d;
    return bend < 0.0 ? best + 0.5 * (a - d) / bend : best;
}

/** The first frame whose level rises above `threshold`, or -1. */
int FirstSound (const juce::AudioBuffer<float>& b, float threshold = 1e-4f)
{
    for (int i = 0; i < b.getNumSamples(); ++i)
        if (std::fabs (b.getSample (0, i)) > threshold || std::fabs (b.getSample (1, i)) > threshold)
            return i;
    return -1;
}

class VexelModuleSoundTest : public vexel_test::GrooveHostFixture
{
protected:
    /** The module-track plug-in rendered for `seconds`, the environment naming its insert and voices. */
    HostRun Render (double seconds, const std::vector<std::string>& lines, const std::string& environment)
    {
        std::vector<std::string> args = { "--settle", "4000", "--block-size", "512", "--seconds", std::to_string (seconds),
                                          "--output-dir", "out", "--quiet-controls" };
        vexel_test::AppendScript (args, lines);
        std::string command = "env VEXEL_DIALOGS=dismiss VEXEL_DATA_DIR=" + vexel_test::Quote ((folder / "data").string())
                            + " VEXEL_CONFIG_DIR=" + vexel_test::Quote ((folder / "config").string()) + " " + environment + " "
                            + vexel_test::Quote (VEXEL_HOST_PATH);
        for (const auto& arg : args)
            command += " " + vexel_test::Quote (arg);
        fs::remove_all (folder / "out");
        auto run = RunInFolder (command + " " + vexel_test::Quote (VEXEL_MODULE_TRACK_PLUGIN_PATH));
        EXPECT_EQ (run.exitCode, 0) << run.out << run.err;
        EXPECT_FALSE (run.Line ("settled").empty()) << run.out << run.err;
        return run;
    }

    /** Four bars of the tests' groove at 120 BPM, every track's first insert as `insert` says (empty: none). */
    juce::AudioBuffer<float> Groove (const std::string& insert)
    {
        Render (8.0, { "0 parameter 3016 1", "0 parameter 3017 1", "0 tempo 120", "0 play" },
                insert.empty() ? std::string() : "VEXEL_TEST_INSERT=" + vexel_test::Quote (insert));
        return ReadWav ("out/slot1-main.wav");
    }

    /** Track 1 as a voice through `kind` from `source`, its pad held from block 10 on (unless `press` is
        false), its insert as `insert` says. */
    juce::AudioBuffer<float> Voice (int kind, const std::string& source, double seconds = 1.0, const std::string& insert = {},
                                    bool press = true)
    {
        std::string environment = "VEXEL_TEST_VOICES=" + vexel_test::Quote ("1=" + std::to_string (kind) + "/" + source);
        if (! insert.empty())
            environment += " VEXEL_TEST_INSERT=" + vexel_test::Quote (insert);
        Render (seconds, press ? std::vector<std::string> { "10 pad 1 127" } : std::vector<std::string> {}, environment);
        return ReadWav ("out/slot1-main.wav");
    }
};
} // namespace

TEST_F (VexelModuleSoundTest, EachEffectOnTheGrooveChangesItsSoundAsItsKindShould)
{
    // From the third bar on, when every track has played long enough for its slot's mix to
    // have moved from dry to wet (a slot's mix moves only once its track has sounded).
    const int from = 5 * rate, to = 8 * rate;
    const auto dry = Groove ({});
    ASSERT_GE (dry.getNumSamples(), to);
    const Measures d = Measure (dry, from, to);
    ASSERT_GT (d.rms, 0.01) << "the groove plays";
    ASSERT_LT (d.sideShare, 1e-6) << "the tests' groove sits in the middle";

    auto wet = [&] (int kind, const std::string& columns) {
        const auto render = Groove (std::to_string (kind) + (columns.empty() ? "" : ":" + columns));
        EXPECT_GE (render.getNumSamples(), to);
        const Measures m = Measure (render, from, to);
        EXPECT_TRUE (m.finite) << kind;
        return m;
    };

    // Three bits over holds of 73 samples: the ramps between held points smooth the top away.
    const Measures crushed = wet (Kind::bitCrusher, "9=2,10=9");
    EXPECT_LT (crushed.highShare, 0.8 * d.highShare);
    EXPECT_LT (crushed.rms, 0.9 * d.rms) << "three bits round the quiet parts to nothing";

    // Full drive saturates: more of the energy moves up.
    const Measures distorted = wet (Kind::distortion, "10=16256");
    EXPECT_GT (distorted.highShare, 1.5 * d.highShare);

    // At a threshold of -50 dB and a ratio of 20 the groove is much quieter than at 0 dB.
    const Measures compressed = wet (Kind::compressor, "9=0,10=16256");
    const Measures uncompressed = wet (Kind::compressor, "9=16256,10=16256");
    EXPECT_LT (compressed.rms, 0.7 * uncompressed.rms);

    // A low resampler rate and four bits: the top goes, the bottom stays.
    const Measures degraded = wet (Kind::mdaDegrade, "8=0,9=4000");
    EXPECT_LT (degraded.highShare, 0.7 * d.highShare);
    EXPECT_GT (degraded.lowShare, 1.3 * d.lowShare);

    // Fast motion swings the middle between the channels.
    const Measures panned = wet (Kind::mdaRoundPanner, "8=16256");
    EXPECT_GT (panned.sideShare, 0.05);
    EXPECT_GT (panned.rms, 0.5 * d.rms);

    // The sub tone at the lowest threshold adds energy at the bottom.
    const Measures sub = wet (Kind::mdaSubBass, "7=16256,9=0");
    EXPECT_GT (sub.lowShare, 1.5 * d.lowShare);
    EXPECT_GT (sub.rms, d.rms);

    // A hard knee at 1 leaves the groove (at unit trim) as it is, and a trim of -20 dB takes
    // it down by that much; at 0.01 the hits are held far down once the gain has caught them.
    const Measures open = wet (Kind::mdaLimiter, "7=16256,8=8128");
    EXPECT_NEAR (open.rms, d.rms, 0.02 * d.rms);
    const Measures trimmed = wet (Kind::mdaLimiter, "7=16256,8=0");
    EXPECT_NEAR (trimmed.rms, 0.1 * d.rms, 0.005 * d.rms);
    const Measures limited = wet (Kind::mdaLimiter, "7=0,8=8128");
    EXPECT_LT (limited.rms, 0.3 * d.rms);
}

TEST_F (VexelModuleSoundTest, TheLimiterHoldsASteadyToneAtItsThreshold)
{
    // After the slot's mix has moved to wet: a hard knee at 0.01 against one at 1, at unit trim.
    const int from = (int) (2.5 * rate), to = 3 * rate;
    const auto limited = Voice (Kind::none, "tone", 3.0, std::to_string (Kind::mdaLimiter) + ":7=0,8=8128");
    const auto open = Voice (Kind::none, "tone", 3.0, std::to_string (Kind::mdaLimiter) + ":7=16256,8=8128");
    const auto dry = Voice (Kind::none, "tone", 3.0);
    EXPECT_NEAR (Measure (open, from, to).rms, Measure (dry, from, to).rms, 0.01 * Measure (dry, from, to).rms);
    EXPECT_LT (Measure (limited, from, to).rms, 0.15 * Measure (open, from, to).rms);
}

TEST_F (VexelModuleSoundTest, EachMixerAndModulatorChangesTheVoiceAsItsKindShould)
{
    const int from = 10 * 512 + rate / 5, to = from + rate / 2;
    const auto dry = Voice (Kind::none, "tone");
    const Measures d = Measure (dry, from, to);
    ASSERT_GT (d.rms, 0.01);
    EXPECT_NEAR (StrongestFrequency (dry, 100, 1200, from, to), 261.6, 1.5);

    struct Case
    {
        const char* name;
        int kind;
        double strongestHz;
        double rmsRatio;
    };
    // The mixer at half gain; the ring modulator's 600 Hz moves the tone to 600 - 261.6 and
    // 600 + 261.6 Hz; the shifter moves it up 200 Hz; the CV modulator raises the pitch an octave.
    for (const Case& c : { Case { "mini mixer", Kind::miniMixer, 261.6, 0.5 }, Case { "ring modulator", Kind::ringMod, 338.4, 0.0 },
                           Case { "frequency shifter", Kind::bodShift, 461.6, 0.0 },
                           Case { "CV modulator", Kind::cvModulator, 523.3, 1.0 } })
    {
        SCOPED_TRACE (c.name);
        const auto wet = Voice (c.kind, "tone");
        const Measures w = Measure (wet, from, to);
        ASSERT_TRUE (w.finite);
        const double strongest = StrongestFrequency (wet, 100, 1200, from, to);
        if (c.kind == Kind::ringMod && strongest > 600.0)
        {
            EXPECT_NEAR (strongest, 861.6, 1.5) << "the upper sideband, as loud as the lower";
        }
        else
        {
            EXPECT_NEAR (strongest, c.strongestHz, 1.5);
        }
        if (c.rmsRatio > 0.0)
        {
            EXPECT_NEAR (w.rms / d.rms, c.rmsRatio, 0.02);
        }
        if (c.kind == Kind::ringMod || c.kind == Kind::bodShift)
        {
            EXPECT_LT (LevelAt (wet, 261.6256, from, to), 0.03 * LevelAt (dry, 261.6256, from, to)) << "the tone itself is gone";
        }
        if (c.kind == Kind::ringMod)
        {
            EXPECT_NEAR (LevelAt (wet, 861.6, from, to), LevelAt (wet, 338.4, from, to), 0.3 * LevelAt (wet, 338.4, from, to))
                << "both sidebands";
        }
    }
}

TEST_F (VexelModuleSoundTest, APluckedStringAndAStruckChainRingOnAfterTheBurst)
{
    const auto burst = Voice (Kind::none, "burst");
    const int onset = FirstSound (burst);
    ASSERT_GE (onset, 10 * 512);
    const double burstTail = Measure (burst, onset + rate / 5, onset + rate / 2).rms;
    EXPECT_LT (burstTail, 1e-5) << "the burst itself is over within 200 ms";

    // The string at 220 Hz: 200.45 frames a period.
    const auto string = Voice (Kind::karplusStrong, "burst");
    const int stringOnset = FirstSound (string);
    ASSERT_GE (stringOnset, 10 * 512);
    EXPECT_NEAR (Period (string, 100, 400, stringOnset + rate / 10, stringOnset + rate / 5), rate / 220.0, 0.5);
    EXPECT_GT (Measure (string, stringOnset + rate / 5, stringOnset + rate * 3 / 10).rms,
               20.0 * std::max (Measure (burst, onset + rate / 5, onset + rate * 3 / 10).rms, 1e-7))
        << "the string rings on after the burst";
    EXPECT_TRUE (Measure (string).finite);

    const auto chain = Voice (Kind::springMass, "burst");
    const int chainOnset = FirstSound (chain);
    ASSERT_GE (chainOnset, 10 * 512);
    const Measures ring = Measure (chain, chainOnset + rate / 5, chainOnset + rate / 2);
    EXPECT_TRUE (Measure (chain).finite);
    EXPECT_GT (ring.rms, 100.0 * std::max (burstTail, 1e-7)) << "the chain rings on";
    EXPECT_LT (Measure (chain, chainOnset + rate / 2, chainOnset + rate * 7 / 10).rms, ring.rms) << "and dies away";
}

TEST_F (VexelModuleSoundTest, EveryKindStaysFiniteOnLoudNoiseAndSilentAtRest)
{
    for (const int kind : { Kind::miniMixer, Kind::ringMod, Kind::bodShift, Kind::cvModulator, Kind::karplusStrong, Kind::springMass })
    {
        SCOPED_TRACE (kind);
        const auto noise = Voice (kind, "noise", 0.5);
        const Measures n = Measure (noise);
        EXPECT_TRUE (n.finite);
        EXPECT_GT (n.rms, 1e-4) << "the noise is heard";
        const auto silence = Voice (kind, "tone", 0.5, {}, false);
        EXPECT_EQ (Measure (silence).peak, 0.0);
        EXPECT_TRUE (Measure (silence).finite);
    }
    for (const int kind : { Kind::bitCrusher, Kind::distortion, Kind::compressor, Kind::mdaDegrade, Kind::mdaRoundPanner,
                            Kind::mdaSubBass, Kind::mdaLimiter })
    {
        SCOPED_TRACE (kind);
        const auto noise = Voice (Kind::none, "noise", 1.0, std::to_string (kind));
        const Measures n = Measure (noise);
        EXPECT_TRUE (n.finite);
        EXPECT_GT (n.rms, 1e-4);
        const auto silence = Voice (Kind::none, "tone", 1.0, std::to_string (kind), false);
        EXPECT_EQ (Measure (silence).peak, 0.0);
        EXPECT_TRUE (Measure (silence).finite);
    }
}
