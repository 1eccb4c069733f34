// The effect sweep: every kind on every slot that offers it (a track's insert,
// a return, the master), each of its controls at its least, middle and
// greatest setting with the others where a user's pick leaves them, on an
// impulse and a tone at -6 dBFS and noise at -12 dBFS, run as the kernel runs
// a slot. Nothing comes out that is not a number, nothing above +6 dBFS but
// for the boost a gain control shows, no tail grows once the input has
// stopped, and with a feedback or resonance control at its greatest the tail
// of one impulse is no louder after 40 seconds than in the first five. On a
// steady tone, bypass switched on and off again and the kind switched off
// each step by no more than twice the steady sample step. And a slot just set
// up plays its first hit as it plays the hits after it.

#include "EffectSignals.h"
#include "EffectSlotRig.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/modules/handlers/DisplayUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
namespace K = ModuleKinds;

constexpr double rate = 44100.0;
constexpr int frames = PortBuffer::blockFrames;
constexpr float inputLevel = 0.5f;             // the impulse and the tone at -6 dBFS
constexpr float noiseLevel = 0.25f;            // noise at -12 dBFS, about the RMS of a loud drum mix
constexpr float ceiling = 2.0f;                // +6 dBFS
constexpr int second = 44100 / frames * frames;   // whole blocks, as the slot runs
constexpr int inputFrames = second / 2;           // the tone and the noise last half a second
constexpr int runFrames = 2 * second;             // then their tails are heard out
constexpr int window = second / 4;                // tails are measured a quarter second at a time
constexpr int loopFrames = 40 * second;           // a feedback loop at its greatest, heard out this long

/** The slot channels a sweep runs in: a track's insert, a return, the master. */
constexpr int channels[] { 3, EffectSlotTable::firstReturnChannel, EffectSlotTable::masterChannel };

struct SlotCase
{
    int channel;
    int kind;
};

std::vector<SlotCase> AllSlotCases()
{
    std::vector<SlotCase> cases;
    for (const int channel : channels)
        for (const int kind : EffectSlotTable::GetOfferedKinds (channel))
            if (kind != K::bypass)
                cases.push_back ({ channel, kind });
    return cases;
}

std::string CaseName (const testing::TestParamInfo<SlotCase>& info)
{
    const char* slot = info.param.channel < EffectSlotTable::trackChannels ? "Insert"
                     : (info.param.channel == EffectSlotTable::masterChannel ? "Master" : "Return");
    return std::string (slot) + "Kind" + std::to_string (info.param.kind);
}

/** One control of a slot: a numbered knob of a page, or the dry/wet mix. */
struct Control
{
    int knob;
    bool mainPage;
    int max;
};

std::vector<Control> ControlsOf (int kind)
{
    std::vector<Control> controls;
    for (int knob = 0; knob < GetEffectKnobCount (kind, true); ++knob)
        controls.push_back ({ knob, true, GetEffectKnobMax (kind, knob) });
    for (int knob = 0; knob < GetEffectKnobCount (kind, false); ++knob)
        controls.push_back ({ knob, false, EffectKnobTable::fullScale });
    controls.push_back ({ EffectKnobTable::dryWetKnob, true, GetEffectKnobMax (kind, EffectKnobTable::dryWetKnob) });
    return controls;
}

std::vector<int> SettingsOf (const Control& control)
{
    if (control.max <= 1)
        return { 0, control.max };
    return { 0, control.max / 2, control.max };
}

/** The controls that close a feedback loop or raise a resonance. */
struct Loop
{
    int kind;
    int knob;
};
constexpr Loop loops[] {
    { K::chorus, 5 },             // feedback
    { K::delay, 4 },              // feedback ch1
    { K::delay, 7 },              // feedback ch2
    { K::analogDualPhaser, 0 },   // feedback 1
    { K::analogDualPhaser, 4 },   // feedback 2
    { K::mdaFlanger, 2 },         // feedback
    { K::mdaDubDelay, 2 },        // feedback
    { K::plateReverb, 0 },        // room size
    { K::reverb2, 2 },            // pre-delay feedback
    { K::reverb2, 4 },            // decay
    { K::vocalFilter, 2 },        // resonance
};

bool ClosesALoop (int kind, const Control& control)
{
    return control.mainPage && std::any_of (std::begin (loops), std::end (loops), [&] (const Loop& l) {
        return l.kind == kind && l.knob == control.knob;
    });
}

enum class Signal
{
    impulse,
    tone,
    noise
};

struct Stereo
{
    std::vector<float> left, right;
};

Stereo Input (Signal signal, int length)
{
    Stereo in { std::vector<float> ((size_t) length, 0.0f), std::vector<float> ((size_t) length, 0.0f) };
    if (signal == Signal::impulse)
    {
        in.left[0] = in.right[0] = inputLevel;
        return in;
    }
    const std::vector<float> source = signal == Signal::tone ? SineSignal (inputFrames, 440.0, rate, inputLevel)
                                                             : NoiseSignal (inputFrames, 17, noiseLevel);
    const std::vector<float> other = signal == Signal::tone ? source : NoiseSignal (inputFrames, 23, noiseLevel);
    std::copy (source.begin(), source.end(), in.left.begin());
    std::copy (other.begin(), other.end(), in.right.begin());
    return in;
}

double Rms (const std::vector<float>& x, size_t from, size_t to)
{
    return std::sqrt (SignalEnergy (x, from, to) / (double) std::max<size_t> (1, std::min (to, x.size()) - from));
}

/** The loudest quarter second of `x` in [from, to), and the last one. */
struct Tail
{
    double loudestBefore = 0.0;
    double last = 0.0;
};

Tail TailOf (const std::vector<float>& x, size_t from)
{
    Tail tail;
    size_t at = from;
    for (; at + 2 * window <= x.size(); at += window)
        tail.loudestBefore = std::max (tail.loudestBefore, Rms (x, at, at + window));
    tail.last = Rms (x, at, x.size());
    return tail;
}

/** The largest step from one sample to the next over [from, to). */
float LargestStep (const std::vector<float>& x, size_t from, size_t to)
{
    float step = 0.0f;
    for (size_t i = std::max<size_t> (from, 1); i < std::min (to, x.size()); ++i)
        step = std::max (step, std::fabs (x[i] - x[i - 1]));
    return step;
}

class EffectSweep : public testing::TestWithParam<SlotCase>
{
protected:
    /** The slot afresh with one control turned; the gain the control shows above unity. */
    float Place (EffectSlotRig& rig, const Control& control, int word)
    {
        const SlotCase& c = GetParam();
        EXPECT_EQ (rig.Place (c.kind, c.channel), 0);
        const ParameterReport shown = rig.SetKnob (control.knob, word, control.mainPage);
        const bool boost = shown.unit == DisplayUnit::decibels && shown.displayValue > 0.0f;
        return boost ? std::pow (10.0f, shown.displayValue / 20.0f) : 1.0f;
    }

    static void Check (const Stereo& out, float allowance, size_t inputEnd, const std::string& what)
    {
        SCOPED_TRACE (what);
        for (const std::vector<float>* channel : { &out.left, &out.right })
        {
            ASSERT_TRUE (AllFinite (*channel));
            EXPECT_LE (PeakOf (*channel), ceiling * allowance) << "no output above +6 dBFS";
            const Tail tail = TailOf (*channel, inputEnd);
            EXPECT_LE (tail.last, tail.loudestBefore * 1.001 + 1e-6) << "no tail that grows";
        }
    }
};
} // namespace

TEST_P (EffectSweep, EveryControlAtItsEndsAndMiddleStaysBoundedAndItsTailsDie)
{
    const int kind = GetParam().kind;
    EffectSlotRig rig (rate);
    for (const Control& control : ControlsOf (kind))
        for (const int word : SettingsOf (control))
            for (const Signal signal : { Signal::impulse, Signal::tone, Signal::noise })
            {
                const std::string what = "knob " + std::to_string (control.knob) + (control.mainPage ? "" : " (second page)")
                                       + " at " + std::to_string (word) + ", signal " + std::to_string ((int) signal);
                const float allowance = Place (rig, control, word);
                const Stereo in = Input (signal, runFrames);
                Stereo out;
                rig.RunSignal (in.left, in.right, out.left, out.right);
                Check (out, allowance, signal == Signal::impulse ? 1 : inputFrames, what);
                EXPECT_FALSE (rig.errors.IsStopped()) << what;
            }
}

TEST_P (EffectSweep, EveryFeedbackOrResonanceAtItsGreatestKeepsAnImpulsesTailFromGrowingFor40Seconds)
{
    const int kind = GetParam().kind;
    EffectSlotRig rig (rate);
    for (const Control& control : ControlsOf (kind))
    {
        if (! ClosesALoop (kind, control))
            continue;
        SCOPED_TRACE ("knob " + std::to_string (control.knob));
        Place (rig, control, control.max);
        const Stereo in = Input (Signal::impulse, loopFrames);
        Stereo out;
        rig.RunSignal (in.left, in.right, out.left, out.right);
        for (const std::vector<float>* channel : { &out.left, &out.right })
        {
            ASSERT_TRUE (AllFinite (*channel));
            EXPECT_LE (PeakOf (*channel), ceiling);
            double early = 0.0;
            for (size_t at = 0; at < (size_t) (5 * second); at += (size_t) second)
                early = std::max (early, Rms (*channel, at, at + (size_t) second));
            const double late = Rms (*channel, (size_t) (loopFrames - 5 * second), (size_t) loopFrames);
            EXPECT_LE (late, early) << "the impulse's tail never grows";
        }
    }
}

TEST_P (EffectSweep, BypassAndSwitchingTheKindOffStepNoMoreThanTwiceTheSteadyStep)
{
    const SlotCase& c = GetParam();
    EffectSlotRig rig (rate);
    ASSERT_EQ (rig.Place (c.kind, c.channel), 0);
    constexpr int phase = second / 2;   // whole blocks
    const std::vector<float> tone = SineSignal (4 * phase, 440.0, rate, inputLevel);
    std::vector<float> left, right;
    auto run = [&] (int from) {
        const std::vector<float> part (tone.begin() + from, tone.begin() + from + phase);
        rig.RunSignal (part, part, left, right);
    };
    run (0);
    rig.SetBypass (true);
    run (phase);
    rig.SetBypass (false);
    run (2 * phase);
    ASSERT_EQ (rig.SwitchKind (K::bypass, c.channel), 0);
    run (3 * phase);

    // Each switch at the start of a phase; its step against the steady steps on either side of it.
    const size_t settle = (size_t) second / 10;
    const char* switches[] { "bypass on", "bypass off", "kind off" };
    for (int s = 0; s < 3; ++s)
    {
        const size_t at = (size_t) (s + 1) * phase;
        for (const std::vector<float>* channel : { &left, &right })
        {
            const float steady = std::max (LargestStep (*channel, at - phase + settle, at),
                                           LargestStep (*channel, at + settle, at + phase));
            EXPECT_LE (LargestStep (*channel, at - 1, at + settle), 2.0f * steady + 1e-6f) << switches[s];
        }
    }
}

INSTANTIATE_TEST_SUITE_P (EverySlotKind, EffectSweep, testing::ValuesIn (AllSlotCases()), CaseName);

namespace
{
/** The kinds whose sound does not move with time (no LFO, no random
    modulator, no counter that a hit can fall anywhere in). */
bool IsTimeInvariant (int kind)
{
    for (const int k : { K::reverb2, K::delay, K::distortion, K::paramEq, K::compressor, K::mdaSubBass, K::mdaLimiter,
                         K::vocalFilter, K::paramEq10 })
        if (k == kind)
            return true;
    return false;
}

std::vector<SlotCase> TimeInvariantSlotCases()
{
    std::vector<SlotCase> cases;
    for (const SlotCase& c : AllSlotCases())
        if (IsTimeInvariant (c.kind))
            cases.push_back (c);
    return cases;
}

class EffectFirstHit : public EffectSweep
{
};
} // namespace

TEST_P (EffectFirstHit, TheFirstHitAfterTheSlotIsSetUpSoundsAsTheHitsAfterIt)
{
    // A drum-like hit right after the kind is placed, and the same hit once
    // the first has died away: the same level within 0.1 dB, for the kinds
    // whose sound does not move with time, as placed and with a knob turned
    // between the placing and the first hit (the smoothed values of a slot and
    // of its effect start where their knobs stand).
    const SlotCase& c = GetParam();
    constexpr int hitFrames = second;
    constexpr int apart = 4 * second;
    std::vector<float> hit = NoiseSignal (hitFrames, 5, inputLevel);
    for (int i = 0; i < hitFrames; ++i)
        hit[(size_t) i] *= std::exp (-(float) i / 1500.0f);
    std::vector<float> in ((size_t) (apart + hitFrames), 0.0f);
    std::copy (hit.begin(), hit.end(), in.begin());
    std::copy (hit.begin(), hit.end(), in.begin() + apart);
    for (const bool turned : { false, true })
    {
        SCOPED_TRACE (turned ? "a knob turned before the first hit" : "as placed");
        EffectSlotRig rig (rate);
        ASSERT_EQ (rig.Place (c.kind, c.channel), 0);
        if (turned)
        {
            const std::vector<float> wait ((size_t) (10 * frames), 0.0f);
            std::vector<float> unused;
            rig.RunSignal (wait, wait, unused, unused);
            // (The vocal filter's first knob would set its point turning.)
            const int knob = c.kind == K::vocalFilter ? 2 : 1;
            const int max = GetEffectKnobMax (c.kind, knob);
            rig.SetKnob (knob, max == 1 ? 1 : max * 3 / 4);
        }
        Stereo out;
        rig.RunSignal (in, in, out.left, out.right);
        for (const std::vector<float>* channel : { &out.left, &out.right })
        {
            const double first = SignalEnergy (*channel, 0, (size_t) hitFrames);
            const double later = SignalEnergy (*channel, (size_t) apart, (size_t) (apart + hitFrames));
            ASSERT_GT (later, 0.0);
            EXPECT_NEAR (10.0 * std::log10 (first / later), 0.0, 0.1);
            const float laterPeak = PeakOf (*channel, (size_t) apart, (size_t) (apart + hitFrames));
            EXPECT_NEAR (PeakOf (*channel, 0, (size_t) hitFrames), laterPeak, 0.012 * laterPeak);
        }
    }
}

TEST_P (EffectSweep, HowLongASlotWaitsForItsFirstSoundChangesNothingOfWhatItPlays)
{
    // The same hit after a few blocks of silence and after a few seconds of
    // it: the same output, bit for bit (an effect's modulators and generators
    // do not run on before the slot's first sound, so a project renders the
    // same however long its load took to reach the engine).
    const SlotCase& c = GetParam();
    const std::vector<float> hit = ImpulseSignal (second, inputLevel);
    const std::vector<float> noise = NoiseSignal (second, 9, noiseLevel);
    std::vector<float> outputs[2];
    const int waits[2] { 3, 400 };
    for (int run = 0; run < 2; ++run)
    {
        EffectSlotRig rig (rate);
        ASSERT_EQ (rig.Place (c.kind, c.channel), 0);
        const std::vector<float> silence ((size_t) (waits[run] * frames), 0.0f);
        std::vector<float> unused;
        rig.RunSignal (silence, silence, unused, unused);
        std::vector<float> right;
        rig.RunSignal (hit, noise, outputs[run], right);
        outputs[run].insert (outputs[run].end(), right.begin(), right.end());
    }
    EXPECT_TRUE (outputs[0] == outputs[1]);
}

INSTANTIATE_TEST_SUITE_P (EveryTimeInvariantSlotKind, EffectFirstHit, testing::ValuesIn (TimeInvariantSlotCases()), CaseName);
