// The delay-line effects: the Delay lands at its times from the first block,
// its clamps, several of them sharing a region without sharing lines; the
// chorus's voices and their floors; the phaser's cutoffs; the Kestrel
// chorus's delay and what it does without memory.

#include "EffectRig.h"
#include "VXD/modules/runtime/EngineBlock.h"
#include "EffectSignals.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/AnalogDualPhaserModule.h"
#include "VXD/modules/effects/AnalogDualPhaserWords.h"
#include "VXD/modules/effects/ChorusModule.h"
#include "VXD/modules/effects/ChorusWords.h"
#include "VXD/modules/effects/DelayModule.h"
#include "VXD/modules/effects/DelayWords.h"
#include "VXD/modules/effects/KestrelModularChorusModule.h"
#include "VXD/modules/effects/KestrelModularChorusWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
constexpr int frames = EngineBlock::frames;

/** A Delay with plain echoes: no feedback, no sync, no ping-pong, no filter. */
void MakePlainDelay (EffectRig<DelayState>& rig, float left, float right)
{
    // The words are written through a local object and nothing is stored back, so it has to refer
    // to the rig's own record. Tests that want feedback, sync or ping-pong set those words after
    // this call and before Init; the other order would reset them.
    ModuleStateWords v = rig.Values();
    v.SetFloat (DelayWords::time1, left);
    v.SetFloat (DelayWords::time2, right);
    v.SetFloat (DelayWords::feedback1, 0.0f);
    v.SetFloat (DelayWords::feedback2, 0.0f);
    v.SetFloat (DelayWords::midiSync, 0.0f);
    v.SetFloat (DelayWords::pingPong, 0.0f);
    // lock takes an integer, while the switches midiSync and pingPong are floats holding 0 or 1.
    v.SetInt (DelayWords::lock, 0);
    v.SetFloat (DelayWords::filterCutoff, 0.0f);
}

// Compares magnitudes, so an inverted echo counts like an upright one and callers must check the
// sign themselves. Among equal peaks the first wins, and a silent or empty signal gives 0.
int LoudestAt (const std::vector<float>& x)
{
    return (int) (std::max_element (x.begin(), x.end(), [] (float a, float b) { return std::fabs (a) < std::fabs (b); })
                  - x.begin());
}
} // namespace

//==============================================================================
TEST (DelayModule, EachSideEchoesAtItsOwnTimeFromTheFirstBlock)
{
    // Times as the user sets them, and past both clamps: 65 and 95968 samples.
    // The pool's read window starts two samples before the delay the line
    // publishes, and the Delay reads from the window's start: each echo comes
    // two samples after its time.
    constexpr int window = 2;
    struct Case { float left, right; int wantLeft, wantRight; };
    // The first pair is what the user sets, the second what must be heard: 5 is raised to 65 and
    // 250000 lowered to 95968, while the other side keeps its own time.
    const Case cases[] { { 1000, 3000, 1000, 3000 }, { 5, 65, 65, 65 }, { 250000, 40000, 95968, 40000 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.left);
        EffectRig<DelayState> rig (ModuleKinds::delay, 3);
        MakePlainDelay (rig, c.left, c.right);
        ASSERT_EQ (rig.Init(), 0);
        // Whole blocks reaching several blocks past the later echo. With 32-frame blocks, 3000
        // gives (93 + 8) * 32 = 3232 samples, enough for the echo at 3002 and some silence after
        // it.
        const int length = (std::max (c.wantLeft, c.wantRight) / frames + 8) * frames;
        std::vector<float> right;
        // The two sides get impulses of opposite sign, so swapped or mixed channels show up in the
        // sign check as well as in the time.
        std::vector<float> left = rig.RunSignal (ImpulseSignal (length, 0.5f), ImpulseSignal (length, -0.5f), &right);
        for (const auto& [out, want, sign] : { std::tuple<const std::vector<float>*, int, float> { &left, c.wantLeft, 1.0f }, std::tuple<const std::vector<float>*, int, float> { &right, c.wantRight, -1.0f } })
        {
            // Together with the loudest sample below, this pins the echo to one place: nothing
            // audible comes before its peak.
            EXPECT_EQ (FirstAbove (*out, 1e-4f), want + window);
            const int loudest = LoudestAt (*out);
            EXPECT_EQ (loudest, want + window);
            EXPECT_GT ((*out)[(size_t) loudest] * sign, 0.1f) << "an echo of the impulse's sign and about its size";
            EXPECT_LT (SignalEnergy (*out, (size_t) (want + window + 2)), 1e-6) << "one echo without feedback";
        }
        EXPECT_FALSE (rig.errors.IsStopped());
    }
}

TEST (DelayModule, FeedbackRepeatsTheEchoAtMultiplesOfItsTimeAndItDies)
{
    EffectRig<DelayState> rig (ModuleKinds::delay, returnChannel);
    MakePlainDelay (rig, 2000, 2000);
    // Feedback is raised on the left side alone; the right input is silent and its output is not
    // looked at.
    rig.Values().SetFloat (DelayWords::feedback1, 0.5f);
    ASSERT_EQ (rig.Init(), 0);
    const int length = 44100 * 3;
    const std::vector<float> out = rig.RunSignal (ImpulseSignal (length, 0.5f), std::vector<float> ((size_t) length));
    float previous = 1.0f;
    for (int echo = 1; echo <= 4; ++echo)
    {
        // Each trip round the loop passes the two-sample read window again, so the echoes come at
        // 2002, 4004, 6006 and 8008, not at multiples of 2000 plus a single 2.
        const size_t at = (size_t) ((2000 + 2) * echo);
        const float peak = PeakOf (out, at - 2, at + 3);
        EXPECT_GT (peak, 1e-3f) << "echo " << echo;
        EXPECT_LT (peak, previous) << "echo " << echo;
        // The gap ends 12 samples before the next echo, which comes 2002 after this one. The bound
        // is relative because the echoes themselves shrink.
        EXPECT_LT (PeakOf (out, at + 10, at + 1990), peak * 0.05f) << "between echoes";
        previous = peak;
    }
    EXPECT_LT (PeakOf (out, (size_t) length - 4410), 1e-4f) << "the repeats die away";
    EXPECT_TRUE (AllFinite (out));
}

TEST (DelayModule, AtTheTopOfItsFeedbackOneImpulseDiesAwayInEveryRouting)
{
    // Both feedbacks at the top of their knobs, with the band filter out and
    // all in, straight, locked and in ping-pong: the loop stays below unity
    // gain, so over 40 seconds one impulse's repeats fall at least 40 dB and
    // never pass full scale.
    struct Case { const char* name; float filter; bool pingPong; int lock; };
    const Case cases[] { { "straight", 0.0f, false, 0 }, { "straight, filtered", 1.0f, false, 0 },
                         { "locked, half filtered", 0.5f, false, 1 }, { "ping-pong", 0.0f, true, 0 },
                         { "ping-pong, filtered", 1.0f, true, 0 } };
    // Rounded down to whole blocks; with 32 frames, 1764000 samples are exactly 55125 blocks.
    const int length = 40 * 44100 / frames * frames;
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EffectRig<DelayState> rig (ModuleKinds::delay, returnChannel);
        MakePlainDelay (rig, 3000, 4100);
        ModuleStateWords v = rig.Values();
        // These overwrite the zeros set by MakePlainDelay and must be in place before Init.
        v.SetFloat (DelayWords::feedback1, 1.0f);
        v.SetFloat (DelayWords::feedback2, 1.0f);
        v.SetFloat (DelayWords::filterCutoff, c.filter);
        v.SetFloat (DelayWords::pingPong, c.pingPong ? 1.0f : 0.0f);
        v.SetInt (DelayWords::lock, c.lock);
        ASSERT_EQ (rig.Init(), 0);
        std::vector<float> right;
        const std::vector<float> left = rig.RunSignal (ImpulseSignal (length, 0.5f), ImpulseSignal (length, 0.5f), &right);
        // The cast gives both pointers one type: left is const and right is not, and a braced list
        // in a range-for cannot deduce its element type from two different ones.
        for (const std::vector<float>* out : { &left, static_cast<const std::vector<float>*> (&right) })
        {
            ASSERT_TRUE (AllFinite (*out));
            const float loudest = PeakOf (*out);
            EXPECT_GT (loudest, 0.05f) << "echoes";
            EXPECT_LE (loudest, 1.0f);
            // A hundredth of the loudest sample is 40 dB down, measured over the last second of
            // the run.
            EXPECT_LT (PeakOf (*out, out->size() - 44100), 0.01f * loudest) << "the repeats die away";
        }
    }
}

TEST (DelayModule, ASyncedDelaySetUpEchoesAtItsTimeForTheEnginesTempoFromItsFirstHit)
{
    // One echo a beat at 90 BPM: 29400 samples, from the first hit on (the
    // smoothed tempo starts at the engine's, not at 120).
    EffectRig<DelayState> rig (ModuleKinds::delay, 3);
    // The unsynced times are set far from the expected one, so a Delay that ignored the sync would
    // echo at 1002.
    MakePlainDelay (rig, 1000, 1000);
    rig.Values().SetFloat (DelayWords::midiSync, 1.0f);
    rig.Values().SetFloat (DelayWords::synced1, 1.0f);
    rig.Values().SetFloat (DelayWords::synced2, 1.0f);
    // Set before Init, since the first echo must already use it: 60 / 90 * 44100 = 29400 samples.
    // A tempo starting at 120 would aim for 22050.
    rig.globals->tempo = 90.0f;
    ASSERT_EQ (rig.Init(), 0);
    const int length = 32000 / frames * frames;
    const std::vector<float> out = rig.RunSignal (ImpulseSignal (length, 0.5f), ImpulseSignal (length, 0.5f));
    EXPECT_EQ (LoudestAt (out), 29400 + 2);
    EXPECT_EQ (FirstAbove (out, 1e-4f), 29400 + 2);
}

TEST (DelayModule, TwoOnATrackAndOneOnEachReturnEachKeepLinesOfTheirOwn)
{
    // Each Delay plays back only what it was given, at its own time; none
    // hears another's signal through a shared line.
    struct Placement { int channel; float time; float height; };
    // Two Delays share track 5 and two share the return channel. Their times and heights all
    // differ, so an echo that turns up in the wrong output can be told by its place, size or sign.
    const Placement placements[] { { 5, 700, 0.3f }, { 5, 1300, -0.2f }, { returnChannel, 900, 0.4f }, { returnChannel, 1700, -0.35f } };
    // Held by pointer so that a rig stays at its address while the vector grows.
    std::vector<std::unique_ptr<EffectRig<DelayState>>> rigs;
    std::set<int> lines;
    for (const Placement& p : placements)
    {
        rigs.push_back (std::make_unique<EffectRig<DelayState>> (ModuleKinds::delay, p.channel));
        MakePlainDelay (*rigs.back(), p.time, p.time);
        ASSERT_EQ (rigs.back()->Init(), 0);
        for (const DelayState::Side& side : rigs.back()->state->sides)
        {
            // insert reports false for an index already in the set, which would mean two sides
            // writing into the same line.
            EXPECT_TRUE (lines.insert (side.line.GetIndex()).second) << "line " << side.line.GetIndex() << " taken twice";
            // A track's lines come from the region of its own number; the return channel uses
            // region 16.
            EXPECT_EQ (rigs.back()->globals->delayMemory->GetLineRegion (side.line.GetIndex()), p.channel == 5 ? 5 : 16);
        }
    }
    // 5120 samples, about three times the longest delay of 1700, so a stray second echo would
    // still fall inside the run.
    const int length = 64 * 80;
    std::vector<std::vector<float>> outs (rigs.size());
    // The first rig's pool stands for all four, since their lines come from the same one.
    DelayMemoryPool& pool = *rigs[0]->globals->delayMemory;
    for (int at = 0; at < length; at += frames)
    {
        // All four effects process a block before the pool moves on. Calling the dispatcher
        // directly keeps that order, with one transfer shared between them.
        for (size_t r = 0; r < rigs.size(); ++r)
        {
            std::vector<float> in ((size_t) frames, 0.0f);
            if (at == 0)
                in[0] = placements[r].height;
            std::copy (in.begin(), in.end(), rigs[r]->inLeft.values);
            std::copy (in.begin(), in.end(), rigs[r]->inRight.values);
            PortBuffer* inputs[] { &rigs[r]->inLeft, &rigs[r]->inRight };
            ModuleDispatch::ProcessEffect (*rigs[r]->state, inputs, frames);
            outs[r].insert (outs[r].end(), rigs[r]->outLeft.values, rigs[r]->outLeft.values + frames);
        }
        pool.Transfer();  // once per block, for every line, as the kernel does
    }
    for (size_t r = 0; r < rigs.size(); ++r)
    {
        SCOPED_TRACE (r);
        const int want = (int) placements[r].time + 2;
        EXPECT_NEAR (LoudestAt (outs[r]), want, 1);
        // Dividing by the signed height makes the ratio positive only for this Delay's own
        // impulse; an echo of the opposite sign would fail whatever its size.
        EXPECT_NEAR (outs[r][(size_t) want] / placements[r].height, 0.6f, 0.25f);
        // The silence before and after is what shows leakage: the 700-sample Delay's echo at 702
        // would break the quiet stretch of its 1300-sample neighbour.
        EXPECT_LT (PeakOf (outs[r], 0, (size_t) want - 2), 1e-6f);
        EXPECT_LT (PeakOf (outs[r], (size_t) want + 3), 1e-6f);
    }
}

TEST (DelayModule, AThirdDelayInARegionIsRefusedAndPassesItsInputThrough)
{
    // A region has the lines of two Delays: a third gets none, says so, and
    // the slot keeps sounding dry.
    EffectRig<DelayState> first (ModuleKinds::delay, 9), second (ModuleKinds::delay, 9);
    ASSERT_EQ (first.Init(), 0);
    ASSERT_EQ (second.Init(), 0);
    EffectRig<DelayState> third (ModuleKinds::delay, 9);
    EXPECT_EQ (third.Init(), -1);
    // Two Delays at two lines apiece make 4; the refused one must not add a line it took before
    // giving up.
    EXPECT_EQ (third.globals->delayMemory->GetLineCount (DelayMemoryPool::lineTypeLong, 9), 4);
    const std::vector<float> in = SineSignal (frames, 1000.0, 44100.0);
    // Running after a refused Init is allowed. The comparison below is exact, so the dry signal
    // may not even be rescaled.
    third.Run (in.data(), in.data());
    for (int i = 0; i < frames; ++i)
        EXPECT_EQ (third.outLeft.values[i], in[(size_t) i]);
}

TEST (DelayModule, MissingOutputsStopTheEngine)
{
    EffectRig<DelayState> rig (ModuleKinds::delay, returnChannel);
    ASSERT_EQ (rig.Init(), 0);
    // Removed after Init, so the missing output is met while processing. One absent output is
    // enough to stop the engine.
    rig.state->SetOutput (1, nullptr);
    const std::vector<float> in ((size_t) frames, 0.1f);
    rig.Run (in.data(), in.data());
    EXPECT_TRUE (rig.errors.IsStopped());
}

TEST (DelayModule, SyncedTimesFollowTheTempo)
{
    // A sync value of 1 (one echo per beat) at 120 BPM: half a second.
    EXPECT_FLOAT_EQ (DelayModule::GetTargetDelay (0.0f, true, 1.0f, 120.0f, 44100.0f), 22050.0f);
    // Four echoes a beat give 22050 / 4 = 5512.5; the half sample is kept, not rounded.
    EXPECT_FLOAT_EQ (DelayModule::GetTargetDelay (0.0f, true, 4.0f, 120.0f, 44100.0f), 5512.5f);
    // A beat at 30 BPM is 88200 samples, and a quarter of an echo per beat makes that 352800, far
    // beyond the longest delay.
    EXPECT_FLOAT_EQ (DelayModule::GetTargetDelay (0.0f, true, 0.25f, 30.0f, 44100.0f), 95968.0f) << "clamped";
    // A sync value of 0 would mean dividing by zero; the result is the longest delay, whereas an
    // unsynced time that is not a number gives the shortest.
    EXPECT_FLOAT_EQ (DelayModule::GetTargetDelay (0.0f, true, 0.0f, 120.0f, 44100.0f), 95968.0f) << "no rate";
    EXPECT_FLOAT_EQ (DelayModule::GetTargetDelay (std::nanf (""), false, 0.0f, 120.0f, 44100.0f), 65.0f);
}

//==============================================================================
TEST (ChorusModule, ItsVoicesSweepAboveTheirFloorsInLinesOfTheirOwn)
{
    for (const int shape : { 0, 1 })
    {
        SCOPED_TRACE (shape);
        EffectRig<ChorusState> rig (ModuleKinds::chorus, 2);
        ModuleStateWords v = rig.Values();
        v.SetInt (ChorusWords::shape, shape);
        v.SetFloat (ChorusWords::depth, 0.75f);
        v.SetFloat (ChorusWords::rate, 5.0f);
        v.SetFloat (ChorusWords::delay, 80.0f);  // the shortest base: the floors matter
        ASSERT_EQ (rig.Init(), 0);
        std::set<int> lines;
        for (const DelayLineAccessor& line : rig.state->lines)
            lines.insert (line.GetIndex());
        // Four distinct indices: a line used by two voices would leave the set smaller.
        EXPECT_EQ (lines.size(), 4u);

        const float floor = shape == 0 ? ChorusModule::shortestSineDelay : ChorusModule::shortestNoiseDelay;
        float lowest = 1e9f, highest = 0.0f;
        const std::vector<float> in = SineSignal (frames * 2000, 220.0, 44100.0);
        std::vector<float> right;
        std::vector<float> left;
        // Run block by block because the voices' delays are read from the state after each one;
        // their extremes over the whole run are checked below.
        for (size_t at = 0; at < in.size(); at += frames)
        {
            rig.Run (in.data() + at, in.data() + at);
            left.insert (left.end(), rig.outLeft.values, rig.outLeft.values + frames);
            right.insert (right.end(), rig.outRight.values, rig.outRight.values + frames);
            for (const float d : rig.state->delay)
            {
                lowest = std::min (lowest, d);
                highest = std::max (highest, d);
            }
        }
        EXPECT_GE (lowest, floor);
        EXPECT_GT (highest - lowest, 20.0f) << "the delays move";
        EXPECT_TRUE (AllFinite (left) && AllFinite (right));
        // A line reads zeros only where nothing has been written yet: the voices
        // sound once their own delays have passed.
        EXPECT_LT (PeakOf (left, 0, 30), 1e-6f);
        EXPECT_GT (PeakOf (left, 0, 600), 0.01f);
        EXPECT_GT (PeakOf (left, 8000), 0.2f);
        EXPECT_GT (PeakOf (right, 8000), 0.2f);
        EXPECT_NE (left, right) << "the voices of the two sides differ";
    }
}

TEST (ChorusModule, AThirdChorusInARegionIsRefusedUntilOneLeaves)
{
    // Two fill a track's region; a third is refused (its slot passes through),
    // and freeing one makes room again.
    auto a = std::make_unique<EffectRig<ChorusState>> (ModuleKinds::chorus, 11);
    EffectRig<ChorusState> b (ModuleKinds::chorus, 11);
    ASSERT_EQ (a->Init(), 0);
    ASSERT_EQ (b.Init(), 0);
    {
        // The inner scope ends this refused rig before room is made, so the last Init depends on
        // what the first chorus gives back.
        EffectRig<ChorusState> c (ModuleKinds::chorus, 11);
        EXPECT_EQ (c.Init(), -1);
        // Two choruses at four lines each; the refused third adds none.
        EXPECT_EQ (c.globals->delayMemory->GetLineCount (DelayMemoryPool::lineTypeShort, 11), 8);
    }
    a.reset();
    EffectRig<ChorusState> d (ModuleKinds::chorus, 11);
    EXPECT_EQ (d.Init(), 0);
}

//==============================================================================
TEST (AnalogDualPhaserModule, ItsCutoffsStayInsideTheirRangeForAnyExcursion)
{
    struct Case { float amount, lfo, want; };
    // At full amount an excursion of 0.12 doubles the resting 520 to 1040. The huge excursions
    // check that even values whose exponential would overflow end at 10 or 16000.
    const Case cases[] { { 0.0f, 0.0f, 520.0f }, { 1.0f, 0.12f, 520.0f * 2.0f }, { 1.0f, 100.0f, 16000.0f },
                         { 1.0f, -100.0f, 10.0f }, { 1.0f, 1e30f, 16000.0f }, { 1.0f, -1e30f, 10.0f } };
    for (const Case& c : cases)
        EXPECT_NEAR (AnalogDualPhaserModule::GetCutoff (c.amount, c.lfo), c.want, c.want * 1e-3f) << c.lfo;
}

TEST (AnalogDualPhaserModule, ItsWetPathKeepsASinesLevelAndStaysBoundedAtFullFeedback)
{
    // Without feedback or LFO each chain is four allpasses: a sine keeps its
    // level (the notches come from the slot's dry/wet blend).
    EffectRig<AnalogDualPhaserState> rig (ModuleKinds::analogDualPhaser, 0);
    ModuleStateWords v = rig.Values();
    v.SetFloat (AnalogDualPhaserWords::feedback1, 0.0f);
    v.SetFloat (AnalogDualPhaserWords::feedback2, 0.0f);
    v.SetFloat (AnalogDualPhaserWords::lfoAmount1, 0.0f);
    v.SetFloat (AnalogDualPhaserWords::lfoAmount2, 0.0f);
    v.SetInt (AnalogDualPhaserWords::routing, 0);
    // Fully wet, because any dry share would mix with the phase-shifted sine and change its level.
    v.SetFloat (AnalogDualPhaserWords::dryWet, 1.0f);
    ASSERT_EQ (rig.Init(), 0);
    const std::vector<float> in = SineSignal (44100, 1000.0, 44100.0);
    std::vector<float> right;
    const std::vector<float> left = rig.RunSignal (in, in, &right);
    // Measured from sample 4410, a tenth of a second in, so that the filters' start-up does not
    // count.
    EXPECT_NEAR (SineGainAt (left, 1000.0, 44100.0, 0.5f, 4410), 1.0, 0.02);
    EXPECT_NEAR (SineGainAt (right, 1000.0, 44100.0, 0.5f, 4410), 1.0, 0.02);

    // Full feedback, LFOs of each shape, series, on full-scale noise: finite
    // and bounded, also at the lowest rate, where the highest cutoffs lie
    // close to half the rate.
    struct Case { double rate; int shape; };
    // Half of 22050 is 11025, below the 16000 that GetCutoff can return, which makes the low rate
    // the harder case.
    for (const Case c : { Case { 44100.0, 1 }, Case { 44100.0, 0 }, Case { 22050.0, 1 }, Case { 22050.0, 0 } })
    {
        const double rate = c.rate;
        SCOPED_TRACE (testing::Message() << rate << " Hz, LFO shape " << c.shape);
        EffectRig<AnalogDualPhaserState> wild (ModuleKinds::analogDualPhaser, 0, rate);
        ModuleStateWords w = wild.Values();
        w.SetFloat (AnalogDualPhaserWords::feedback1, 1.0f);
        w.SetFloat (AnalogDualPhaserWords::feedback2, 1.0f);
        w.SetFloat (AnalogDualPhaserWords::lfoAmount1, 1.0f);
        w.SetFloat (AnalogDualPhaserWords::lfoAmount2, 1.0f);
        w.SetInt (AnalogDualPhaserWords::lfoShape1, c.shape);
        w.SetInt (AnalogDualPhaserWords::lfoShape2, c.shape);
        w.SetInt (AnalogDualPhaserWords::routing, 1);
        ASSERT_EQ (wild.Init(), 0);
        const std::vector<float> noise = NoiseSignal (2 * (int) rate);
        const std::vector<float> out = wild.RunSignal (noise, noise);
        EXPECT_TRUE (AllFinite (out));
        // The bound lies well above full scale: it leaves room for resonance and catches a loop
        // that runs away.
        EXPECT_LT (PeakOf (out), 20.0f);
    }
}

TEST (AnalogDualPhaserModule, MissingOutputsStopTheEngine)
{
    EffectRig<AnalogDualPhaserState> rig (ModuleKinds::analogDualPhaser, 0);
    ASSERT_EQ (rig.Init(), 0);
    rig.state->SetOutput (0, nullptr);
    const std::vector<float> in ((size_t) frames, 0.1f);
    rig.Run (in.data(), in.data());
    EXPECT_TRUE (rig.errors.IsStopped());
    // Any error would stop the engine, so the code is checked too.
    EXPECT_EQ (rig.errors.GetFirstCode(), 31);
}

//==============================================================================
TEST (KestrelModularChorusModule, AStillVoiceIsTheInputInvertedAtTheNominalDelay)
{
    EffectRig<KestrelModularChorusState> rig (ModuleKinds::kestrelModularChorus, returnChannel);
    ModuleStateWords v = rig.Values();
    v.SetInt (KestrelModularChorusWords::effectType, 0);
    v.SetFloat (KestrelModularChorusWords::lfoDepth, 0.0f);
    v.SetFloat (KestrelModularChorusWords::stereoDepth, 0.0f);
    v.SetFloat (KestrelModularChorusWords::nominalDelay, 0.01f);  // 441 samples
    v.SetFloat (KestrelModularChorusWords::outputLevel, 1.0f);
    ASSERT_EQ (rig.Init(), 0);
    const int length = frames * 40;
    std::vector<float> right;
    const std::vector<float> left = rig.RunSignal (ImpulseSignal (length, 0.5f), ImpulseSignal (length, 0.5f), &right);
    for (const std::vector<float>* out : { (const std::vector<float>*) &left, (const std::vector<float>*) &right })
    {
        const int loudest = LoudestAt (*out);
        // The echo is expected at 0.01 * 44100 = 441 without the Delay's two extra samples; this
        // chorus takes its rings from the block allocator and not from lines of the delay pool.
        EXPECT_NEAR (loudest, 441, 1);
        // LoudestAt ignores the sign, so the inversion is checked here.
        EXPECT_LT ((*out)[(size_t) loudest], -0.2f) << "inverted";
        EXPECT_LT (PeakOf (*out, 0, 438), 1e-6f);
    }
}

TEST (KestrelModularChorusModule, RefusedItsMemoryItIsSilentlyBypassedAndGivesBackWhatItTook)
{
    EffectRig<KestrelModularChorusState> rig (ModuleKinds::kestrelModularChorus, 4);
    EngineBlockAllocator& blocks = *rig.globals->blockAllocator;
    // The room left is one ring rounded up to whole blocks, plus one block. The second ring fails
    // to fit as long as a ring takes more than one block.
    const int64_t ringWords = KestrelModularChorusModule::ringFloats;
    // Room for one ring only.
    const int64_t keep = (ringWords + EngineBlockAllocator::blockWords - 1) / EngineBlockAllocator::blockWords + 1;
    const int64_t hogBlocks = blocks.GetFreeBlockCount() - keep;
    // Allocate and Free count in words, so the number of blocks is multiplied by the block size in
    // both calls.
    void* hog = blocks.Allocate (hogBlocks * EngineBlockAllocator::blockWords);
    ASSERT_NE (hog, nullptr);
    // Counted after the filler is in place, so the refused Init must return the first ring to
    // reach this number again.
    const int freeBefore = blocks.GetFreeBlockCount();
    EXPECT_EQ (rig.Init(), -1);
    EXPECT_EQ (blocks.GetFreeBlockCount(), freeBefore);
    const std::vector<float> in = SineSignal (frames, 500.0, 44100.0);
    rig.Run (in.data(), in.data());
    for (int i = 0; i < frames; ++i)
        EXPECT_EQ (rig.outRight.values[i], in[(size_t) i]);
    blocks.Free (hog, hogBlocks * EngineBlockAllocator::blockWords);

    // With memory it takes its two rings and Release gives them back.
    const int freeAll = blocks.GetFreeBlockCount();
    // The same rig can be initialised again after a refusal, now that the filler has been freed.
    EXPECT_EQ (rig.Init(), 0);
    EXPECT_LT (blocks.GetFreeBlockCount(), freeAll);
    ModuleRelease (*rig.state);
    EXPECT_EQ (blocks.GetFreeBlockCount(), freeAll);
}
