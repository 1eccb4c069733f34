// The three reverbs against double-precision models of the same algorithms,
// their memory (what Init takes, Release gives back, and what happens when it
// is refused) and their edge cases.

#include "EffectRig.h"
#include "EffectSignals.h"

#include "VXD/modules/runtime/EngineBlock.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/PlateReverbModule.h"
#include "VXD/modules/effects/PlateReverbWords.h"
#include "VXD/modules/effects/Reverb2Module.h"
#include "VXD/modules/effects/Reverb2Words.h"
#include "VXD/modules/effects/ReverbModule.h"
#include "VXD/modules/effects/ReverbWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
constexpr int frames = EngineBlock::frames;

std::vector<float> Impulse (int length, float height = 1.0f)
{
    std::vector<float> x ((size_t) length, 0.0f);
    x[0] = height;
    return x;
}

/** The largest difference between two responses, relative to the larger's peak. */
double RelativeError (const std::vector<float>& got, const std::vector<double>& want)
{
    // The peak comes from the reference alone and starts at 1e-12, so an all-zero reference gives
    // a huge error for sound in `got` instead of a division by zero. Samples past the shorter of
    // the two are left out.
    double peak = 1e-12, error = 0.0;
    for (size_t i = 0; i < std::min (got.size(), want.size()); ++i)
    {
        peak = std::max (peak, std::fabs (want[i]));
        error = std::max (error, std::fabs ((double) got[i] - want[i]));
    }
    return error / peak;
}

double Energy (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        sum += (double) x[i] * x[i];
    return sum;
}

//==============================================================================
/** Reverb2 sample by sample in double precision. */
class Reverb2Model
{
public:
    explicit Reverb2Model (const ModuleStateWords& v)
        : gain (v.GetFloat (Reverb2Words::gain)), damping (v.GetFloat (Reverb2Words::damping)),
          bandwidth (v.GetFloat (Reverb2Words::bandwidth)), decay (v.GetFloat (Reverb2Words::decay)),
          feedback (v.GetFloat (Reverb2Words::predelayFeedback)), feedForward (v.GetFloat (Reverb2Words::predelayFeedForward))
    {
        // A gain of 0 turns Diffuse into a pure delay: d[5], d[7], d[9] and d[11] only hold sound
        // back. d[0] to d[3] smear the input on its way in, and d[4] to d[11] form the ring that
        // Step closes.
        const double gains[12] { 0.75, 0.75, 0.625, 0.625, -0.7, 0, 0.7, 0, -0.5, 0, 0.5, 0 };
        const int lengths[12] { 210, 158, 562, 410, 996, 6598, 2667, 5512, 1345, 6249, 3936, 4687 };
        for (int i = 0; i < 12; ++i)
            d[i] = Line (gains[i], lengths[i]);
        const double combGains[4] { 0.175, 0.125, 0.175, 0.05 };
        const int combLengths[4] { 4412, 440, 2200, 8888 };
        for (int i = 0; i < 4; ++i)
            c[i] = Line (combGains[i], combLengths[i]);
        // The time word is scaled to samples and truncated. A time of 0 still gives the 4 samples
        // that Line keeps as its minimum.
        pre = Line (0.0, (int) (v.GetFloat (Reverb2Words::predelayTime) * 131072.0f));
    }

    void Step (double left, double right, double& outLeft, double& outRight)
    {
        // The low-pass is read before it is updated, so the tank hears each input one sample late.
        // Without that sample the whole response would shift against the module's.
        const double x = band;
        band = bandwidth * (left + right) * 0.5 + (1.0 - bandwidth) * band;
        double p = pre.PreDelay (x, feedback, feedForward);
        double sum = c[3].Comb (p) + c[2].Comb (p) + c[1].Comb (p) + c[0].Comb (p);
        double diffused = d[3].Diffuse (d[2].Diffuse (d[1].Diffuse (d[0].Diffuse (sum))));

        // d[10] closes the ring: its output is needed here, before its input is known, so Peek
        // reads it now and the last Diffuse call of the ring feeds it. That call must stay after
        // this read.
        const double t = d[10].Peek();
        const double r11 = d[11].Diffuse (t);
        // Sound circulates through d[4], d[5], damping, d[6], d[7], d[8], d[9], damping, d[10],
        // d[11] and back. `decay` multiplies it at four places, so a round is scaled by its fourth
        // power: decay 0.5 leaves 0.0625. With decay 0 only the fresh `diffused` input reaches
        // d[4] and d[8].
        const double r5 = d[5].Diffuse (d[4].Diffuse (diffused + decay * r11));
        // The filter's old state goes on and its new one waits for the next sample. Damping 0 is
        // therefore a one-sample delay, and a damping near 1 lets the state barely move.
        const double damped1 = leftState;
        leftState = (1.0 - damping) * r5 + damping * leftState;
        const double r7 = d[7].Diffuse (d[6].Diffuse (decay * damped1));
        const double r9 = d[9].Diffuse (d[8].Diffuse (diffused + decay * r7));
        const double damped2 = rightState;
        rightState = (1.0 - damping) * r9 + damping * rightState;
        d[10].Diffuse (decay * damped2);

        // The taps come after every ring line has taken its sample, so Tap (0) would be the value
        // just written. The right side taps the mirrored lines (d[5] for d[9] and so on), which
        // makes two different outputs from one ring fed in mono.
        outLeft = (d[9].Tap (394) + d[9].Tap (4407) - d[10].Tap (2835) + d[11].Tap (2958) - d[5].Tap (2949) - d[6].Tap (277)
                   - d[7].Tap (1580)) * gain;
        outRight = (d[5].Tap (523) + d[5].Tap (5374) - d[6].Tap (1820) + d[7].Tap (3961) - d[9].Tap (3128) - d[10].Tap (496)
                    - d[11].Tap (179)) * gain;
    }

private:
    // A ring buffer whose slot `p` holds the oldest value: reading it before overwriting gives a
    // delay of exactly m.size() samples. Each line must be advanced once per sample, or it drifts
    // against the others.
    struct Line
    {
        double g = 0.0;
        std::vector<double> m;
        size_t p = 0;

        Line() = default;
        // Lengths are cut to multiples of 4 and held to at least 4: 210 becomes 208, 158 becomes
        // 156, and 0 becomes 4.
        Line (double gain, int length) : g (gain), m ((size_t) std::max (4, length / 4 * 4), 0.0) {}

        void Advance() { p = (p + 1) % m.size(); }
        double Diffuse (double x)
        {
            const double delayed = m[p];
            const double w = x - g * delayed;
            m[p] = w;
            Advance();
            return g * w + delayed;
        }
        double Comb (double x)
        {
            // The output itself is stored, so the gain applies on every pass: with g 0.175 an
            // impulse gives 0.175 at once and 0.030625 one line length later.
            const double y = g * (x + m[p]);
            m[p] = y;
            Advance();
            return y;
        }
        // The same structure as Diffuse with separate gains for the way back and the way forward;
        // with f equal to h it is the same allpass.
        double PreDelay (double x, double f, double h)
        {
            const double delayed = m[p];
            const double w = x - f * delayed;
            m[p] = w;
            Advance();
            return h * w + delayed;
        }
        // Estimates the output of Diffuse before its input is known: the value stored 4 samples
        // ago stands in for x. With g 0.5, 1.0 at `p` and 0.2 four back, this gives 0.5 * (0.2 -
        // 0.5) + 1.0 = 0.85. Nothing is written and `p` stays.
        double Peek() const { return g * (m[(p + m.size() - 4) % m.size()] - g * m[p]) + m[p]; }
        // The value written t samples before the latest one, which sits just behind `p`. The added
        // 2 * m.size() keeps the unsigned sum from wrapping below zero for a t below twice the
        // length.
        double Tap (int t) const { return m[(p + 2 * m.size() - 1 - (size_t) t) % m.size()]; }
    };

    double gain, damping, bandwidth, decay, feedback, feedForward;
    Line d[12], c[4], pre;
    double band = 0.0, leftState = 0.0, rightState = 0.0;
};

/** The Reverb (kind 29) after its first 16384 silent samples, in double precision:
    per side a one-pole low-pass and four allpasses around pure delays. */
class ReverbModel
{
public:
    ReverbModel (double feedback, double dampingHz, double rate)
    {
        // Narrowed to float because the lengths below are truncated products. Feedback 0.5 gives
        // 0.7f, and 0.7f * 600 rounds to 420 in float, where double arithmetic on the same value
        // would give 419.99999 and a line of 419 samples.
        const double f = (double) (float) (feedback + 0.2);
        const int factors[8] { 600, 2800, 4200, 6900, 720, 2890, 4120, 6720 };
        for (int k = 0; k < 8; ++k)
            lines[k].assign ((size_t) (int) ((float) f * (float) factors[k]), 0.0);
        // Coefficient of the one-pole low-pass: 0 Hz gives w 1 and m 1, a state that does not
        // move, and half the rate gives w 3 and m about 0.172. w is at least 1, so the root is
        // real.
        const double w = 2.0 - std::cos (2.0 * M_PI * dampingHz / rate);
        m = w - std::sqrt (w * w - 1.0);
        t = 0.2 * feedback + 0.4;
    }

    void Step (double left, double right, double& outLeft, double& outRight)
    {
        const double feeds[2] { 0.1 * right + left, 0.1 * left + right };
        double* states[2] { &leftState, &rightState };
        double outs[2] {};
        for (int side = 0; side < 2; ++side)
        {
            double x = *states[side] = (*states[side] - feeds[side]) * m + feeds[side];
            for (int s = 0; s < 4; ++s)
            {
                std::vector<double>& line = lines[side * 4 + s];
                const double delayed = line[position % line.size()];
                const double v = x - t * delayed;
                line[position % line.size()] = v;
                x = v * t + delayed;
                // The output of each stage is added, not just the last one's; the factor 0.25
                // below makes the sum their mean.
                outs[side] += x;
            }
        }
        ++position;
        outLeft = 0.25 * outs[0];
        outRight = 0.25 * outs[1];
    }

private:
    std::vector<double> lines[8];
    double m, t;
    double leftState = 0.0, rightState = 0.0;
    size_t position = 0;
};
} // namespace

//==============================================================================
TEST (Reverb2Module, ItsImpulseResponseIsTheTankModelsInDoublePrecision)
{
    // The slot's defaults, then decay 0 (the input's one pass through the tank),
    // a long decay with damping and a pre-delay with feedback.
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> columns;  // nested column, raw word
    };
    const Case cases[] {
        { "defaults", {} },
        { "decay 0", { { 8, 0 } } },
        { "long decay, damped", { { 8, 16256 }, { 6, 9000 }, { 7, 12000 } } },
        { "pre-delay with feedback", { { 9, 6000 }, { 10, 12000 }, { 11, 10000 } } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EffectRig<Reverb2State> rig (ModuleKinds::reverb2);
        for (const auto& [column, raw] : c.columns)
            rig.Set (column, raw);
        ASSERT_EQ (rig.Init(), 0);
        Reverb2Model model (rig.Values());

        const int length = 64 * frames * 20;
        std::vector<float> right;
        // Unequal impulses show that both inputs count: the model mixes them to (1 + 0.5) * 0.5 =
        // 0.75 ahead of the low-pass.
        const std::vector<float> left = rig.RunSignal (Impulse (length), Impulse (length, 0.5f), &right);
        std::vector<double> wantLeft, wantRight;
        for (int i = 0; i < length; ++i)
        {
            double l, r;
            model.Step (i == 0 ? 1.0 : 0.0, i == 0 ? 0.5 : 0.0, l, r);
            wantLeft.push_back (l);
            wantRight.push_back (r);
        }
        // Two silent responses would agree perfectly, so the comparison needs this proof of sound
        // first.
        EXPECT_GT (Energy (left, 0, left.size()), 1e-6) << "the reverb answers";
        EXPECT_LT (RelativeError (left, wantLeft), 1e-4);
        EXPECT_LT (RelativeError (right, wantRight), 1e-4);
        EXPECT_FALSE (rig.errors.IsStopped());
    }
}

TEST (Reverb2Module, WithDecay0TheTailIsOnlyTheCombsDying)
{
    // Without decay nothing comes back round the tank: past the longest path the
    // response falls away far faster than with the longest decay.
    double late[2] {};
    for (int k = 0; k < 2; ++k)
    {
        EffectRig<Reverb2State> rig (ModuleKinds::reverb2);
        rig.Set (8, k == 0 ? 0 : 16256);
        ASSERT_EQ (rig.Init(), 0);
        const int length = 44100;
        const std::vector<float> out = rig.RunSignal (Impulse (length), Impulse (length));
        // By the model's lengths the way through d[4] and d[5] takes 996 + 6596 = 7592 samples, so
        // by sample 30000 a tank without decay holds only repeats inside single combs and
        // allpasses.
        late[k] = Energy (out, 30000, 44100);
    }
    EXPECT_LT (late[0], late[1] * 1e-3);
}

TEST (Reverb2Module, ThePreDelayCanGrowToItsLongestWithinTheMemoryInitTook)
{
    // Made with no pre-delay, then turned to the longest: the line stays inside what
    // Init took (the longest, at once) and Release gives exactly that back.
    EffectRig<Reverb2State> rig (ModuleKinds::reverb2);
    EngineBlockAllocator& blocks = *rig.globals->blockAllocator;
    const int freeBefore = blocks.GetFreeBlockCount();
    rig.Set (9, 0);
    ASSERT_EQ (rig.Init(), 0);
    EXPECT_EQ (rig.state->preDelay.allocated, Reverb2Module::maxPreDelay);
    rig.Set (9, 16256);
    std::vector<float> noise ((size_t) frames * 300);
    uint32_t seed = 7;
    for (float& x : noise)
        x = (float) (int32_t) (seed = seed * 196314165u + 907633515u) * 4.656613e-10f;
    const std::vector<float> out = rig.RunSignal (noise, noise);
    // The knob moves after Init, so this holds only if the run above leaves the line time to reach
    // its full length.
    EXPECT_EQ (rig.state->preDelay.length, Reverb2Module::maxPreDelay);
    for (const float v : out)
        ASSERT_TRUE (std::isfinite (v));
    ModuleRelease (*rig.state);
    EXPECT_EQ (blocks.GetFreeBlockCount(), freeBefore);
}

TEST (Reverb2Module, WithoutMemoryItTakesNothingAndPassesItsInputThrough)
{
    EffectRig<Reverb2State> rig (ModuleKinds::reverb2);
    EngineBlockAllocator& blocks = *rig.globals->blockAllocator;
    // Only room for a few of its lines.
    void* hog = blocks.Allocate ((int64_t) (blocks.GetFreeBlockCount() - 40) * EngineBlockAllocator::blockWords);
    ASSERT_NE (hog, nullptr);
    // Counted with the hog in place, so the comparison after the failed Init concerns the module's
    // own blocks alone.
    const int freeBefore = blocks.GetFreeBlockCount();
    EXPECT_EQ (rig.Init(), -1);
    EXPECT_EQ (blocks.GetFreeBlockCount(), freeBefore) << "the lines it did get are given back";
    std::vector<float> in ((size_t) frames);
    for (int i = 0; i < frames; ++i)
        in[(size_t) i] = 0.01f * (float) i;
    rig.Run (in.data(), in.data());
    for (int i = 0; i < frames; ++i)
        EXPECT_EQ (rig.outLeft.values[i], in[(size_t) i]);
    blocks.Free (hog, (int64_t) (EngineBlockAllocator::maxRunBlocks - 40) * EngineBlockAllocator::blockWords);
}

//==============================================================================
TEST (ReverbModule, ItsEightLinesAreRealShortLinesOfItsRegion)
{
    // Each of its lines has a record of its own, of the 8192-sample kind, in the
    // region of the track whose program holds it; Release frees them all.
    EffectRig<ReverbState> rig (ModuleKinds::reverb, ownRecord);
    // Set before Init, which binds the lines: row 4 must lead to region 3.
    rig.record.header.trackRow = 4;
    ASSERT_EQ (rig.Init(), 0);
    DelayMemoryPool& pool = *rig.globals->delayMemory;
    // A set drops duplicates, so 8 entries mean that no two lines share a record.
    std::set<int> indices;
    for (const DelayLineAccessor& line : rig.state->lines)
    {
        ASSERT_TRUE (line.IsBound());
        indices.insert (line.GetIndex());
        EXPECT_EQ (pool.GetLineType (line.GetIndex()), DelayMemoryPool::lineTypeShort);
        EXPECT_EQ (pool.GetLineRegion (line.GetIndex()), 3);
    }
    EXPECT_EQ (indices.size(), 8u);
    ModuleRelease (*rig.state);
    EXPECT_EQ (pool.GetLineCount (DelayMemoryPool::lineTypeShort, 3), 0);
}

TEST (ReverbModule, AfterItsClearingItsImpulseResponseIsTheAllpassModels)
{
    struct Case { int feedbackRaw; int dampingRaw; };
    for (const Case c : { Case { 8000, 8128 }, Case { 16256, 16256 }, Case { 0, 2000 } })
    {
        SCOPED_TRACE (c.feedbackRaw);
        EffectRig<ReverbState> rig (ModuleKinds::reverb, ownRecord);
        rig.Set (9, c.feedbackRaw);
        rig.Set (11, c.dampingRaw);
        ASSERT_EQ (rig.Init(), 0);
        const ModuleStateWords values = rig.Values();
        ReverbModel model (values.GetFloat (ReverbWords::feedback1), values.GetFloat (ReverbWords::damping1), 44100.0);

        // The first 16384 samples are silent whatever comes in.
        std::vector<float> loud ((size_t) 16384, 0.5f);
        // The loud input also tests the clearing: the model starts from zeros, and the two agree
        // later only if nothing of these samples stays in the lines or low-passes.
        const std::vector<float> cleared = rig.RunSignal (loud, loud);
        for (const float v : cleared)
            ASSERT_EQ (v, 0.0f);

        const int length = 20000;
        std::vector<float> right;
        // Through the 0.1 cross-feed these give 1 - 0.025 = 0.975 on the left and 0.1 - 0.25 =
        // -0.15 on the right, so swapped sides or a missing cross-feed would show.
        const std::vector<float> left = rig.RunSignal (Impulse (length), Impulse (length, -0.25f), &right);
        std::vector<double> wantLeft, wantRight;
        for (int i = 0; i < length; ++i)
        {
            double l, r;
            model.Step (i == 0 ? 1.0 : 0.0, i == 0 ? -0.25 : 0.0, l, r);
            wantLeft.push_back (l);
            wantRight.push_back (r);
        }
        EXPECT_LT (RelativeError (left, wantLeft), 1e-4);
        EXPECT_LT (RelativeError (right, wantRight), 1e-4);
    }
}

//==============================================================================
namespace
{
std::vector<float> PlateResponse (uint32_t seed, double rate = 44100.0, int length = 8192,
                                  std::vector<std::pair<int, int>> columns = {})
{
    EffectRig<PlateReverbState> rig (ModuleKinds::plateReverb, returnChannel, rate);
    for (const auto& [column, raw] : columns)
        rig.Set (column, raw);
    // The seed goes in before Init, so whatever is drawn from then on follows from it.
    rig.globals->randomState = seed;
    // EXPECT, since a failing ASSERT returns without a value and so does not compile in a function
    // that returns one.
    EXPECT_EQ (rig.Init(), 0);
    return rig.RunSignal (Impulse (length), Impulse (length));
}
} // namespace

TEST (PlateReverbModule, WithTheSameSeedItSoundsTheSame)
{
    // The modulators draw from the engine's own generator, seeded by the kernel.
    const std::vector<float> a = PlateResponse (12345);
    const std::vector<float> b = PlateResponse (12345);
    const std::vector<float> c = PlateResponse (54321);
    EXPECT_EQ (a, b);
    // Without this, a module that ignored the seed would pass the check above.
    EXPECT_NE (a, c);
    EXPECT_GT (Energy (a, 0, a.size()), 1e-8);
}

TEST (PlateReverbModule, WetZeroIsTheScaledDryAloneAndRoomZeroFeedsNothingBack)
{
    // Wet 0 (column 13): 1.5 dry^2 x the input. Room size 0 (column 7): no comb
    // feedback, so the tail ends where the lines' single pass ends.
    {
        EffectRig<PlateReverbState> rig (ModuleKinds::plateReverb);
        rig.Set (13, 0);
        rig.Set (14, 12000);
        ASSERT_EQ (rig.Init(), 0);
        const float dry = rig.Values().GetFloat (PlateReverbWords::dry);
        std::vector<float> in ((size_t) frames * 64);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = std::sin (0.01f * (float) i);
        const std::vector<float> out = rig.RunSignal (in, in);
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_FLOAT_EQ (out[i], in[i] * 1.5f * dry * dry) << i;
    }
    // The two responses share seed, wet and pre-delay and differ in column 7 alone. Their second
    // second is compared, where the open room must hold over 1000 times the energy, 30 dB more.
    const std::vector<float> closed = PlateResponse (1, 44100.0, 44100 * 2, { { 7, 0 }, { 8, 0 }, { 13, 16256 } });
    const std::vector<float> open = PlateResponse (1, 44100.0, 44100 * 2, { { 7, 16256 }, { 8, 0 }, { 13, 16256 } });
    EXPECT_LT (Energy (closed, 44100, 88200), 1e-3 * Energy (open, 44100, 88200));
}

TEST (PlateReverbModule, ItsLengthsFollowTheRate)
{
    // The pre-delay is a share of one second: at 96 kHz the first echo comes
    // 96 / 44.1 times as many samples later.
    auto firstSound = [] (double rate) {
        // Dry is 0 here (column 14); otherwise the impulse itself would be found at sample 0. One
        // second of output is enough for a pre-delay that is a share of a second.
        const std::vector<float> out = PlateResponse (1, rate, (int) rate, { { 8, 11500 }, { 14, 0 } });
        for (size_t i = 0; i < out.size(); ++i)
            if (std::fabs (out[i]) > 1e-6f)
                return (double) i;
        return -1.0;
    };
    const double at44 = firstSound (44100.0);
    const double at96 = firstSound (96000.0);
    // Also catches the -1 of a silent response. Past 1000 samples, a rounding of one sample moves
    // the ratio by about 0.002, well inside the tolerance.
    ASSERT_GT (at44, 1000.0);
    EXPECT_NEAR (at96 / at44, 96000.0 / 44100.0, 0.02);
}

TEST (PlateReverbModule, ItsLinesFitItsStateAtEveryRateTheEngineRuns)
{
    for (const double rate : { 22050.0, 44100.0, 96000.0, 192000.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        // The state's capacity is a constant while the line lengths grow with the rate, so longer
        // lines or a higher top rate have to pass here first.
        EXPECT_LE (PlateReverbCore::GetMemoryFloats ((float) rate), PlateReverbModule::memoryFloats);
        const std::vector<float> out = PlateResponse (3, rate, 4096);
        for (const float v : out)
            ASSERT_TRUE (std::isfinite (v));
    }
}

namespace
{
/** FNV-1a over the bits of both channels. */
uint64_t HashOfBits (const std::vector<float>& left, const std::vector<float>& right)
{
    uint64_t hash = 1469598103934665603ull;
    for (const std::vector<float>* channel : { &left, &right })
        for (const float v : *channel)
        {
            uint32_t bits;
            // Copying the bits keeps differences that a float comparison hides, such as 0.0
            // against -0.0.
            std::memcpy (&bits, &v, sizeof (bits));
            for (int b = 0; b < 4; ++b)
            {
                hash ^= (bits >> (8 * b)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }
    return hash;
}
} // namespace

TEST (PlateReverbModule, ItsSamplesStayTheSameToTheBit)
{
    // Noise into both inputs for longer than a modulator's shortest period
    // (22188 samples), so that every comb draws new targets on the way; the
    // knobs at their ends and between, room and wet gliding from their start.
    struct Case
    {
        const char* name;
        double rate;
        std::vector<std::pair<int, int>> columns;
        uint64_t expected;
    };
    // Each expected hash fixes the exact rounding: a mere reordering of float operations in the
    // module can change it, and a mismatch does not tell where or by how much the samples moved.
    const Case cases[] = {
        { "factory knobs", 44100.0, {}, 0xd4259db630f398e3ull },
        { "big room, long pre-delay", 44100.0, { { 7, 16256 }, { 8, 16256 }, { 9, 0 }, { 12, 16256 } }, 0xd065f3e04ae28383ull },
        { "small room, no pre-delay, damped", 44100.0, { { 7, 0 }, { 8, 0 }, { 9, 16256 }, { 10, 16256 }, { 11, 16256 } }, 0x772add097bce148bull },
        { "mid knobs at 96 kHz", 96000.0, { { 7, 9000 }, { 8, 3000 }, { 9, 7000 }, { 10, 4000 }, { 11, 2000 }, { 12, 0 } }, 0x0c5d3915cb70563full },
        { "wet and dry at 22.05 kHz", 22050.0, { { 13, 16256 }, { 14, 8000 }, { 8, 100 } }, 0x011d40655e213959ull },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EffectRig<PlateReverbState> rig (ModuleKinds::plateReverb, returnChannel, c.rate);
        for (const auto& [column, raw] : c.columns)
            rig.Set (column, raw);
        rig.globals->randomState = 777;
        ASSERT_EQ (rig.Init(), 0);
        const int length = 32 * 800;
        std::vector<float> right;
        const std::vector<float> left = rig.RunSignal (NoiseSignal (length, 5, 0.5f), NoiseSignal (length, 6, 0.25f), &right);
        EXPECT_EQ (HashOfBits (left, right), c.expected);
    }
}
