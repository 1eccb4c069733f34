/*
 * Compares StereoLadderLanes::Run bit for bit with a plain scalar ladder loop. Generated cases are
 * run three ways: in one call together, in a call each, and through the scalar reference. Outputs,
 * ladder state, fade and resonance must come out identical, so what shares a run may not influence
 * a channel. The test hands fade and resonance from one block to the next, while the channel
 * object carries its own state. A second test feeds silence to resting ladders and checks the sign
 * of the zeros.
 */
#include "VXD/modules/filters/LadderMath.h"
#include "VXD/modules/filters/LadderTapTable.h"
#include "VXD/modules/filters/StereoLadderLanes.h"

#include "platform/win/ScopedFlushToZero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
constexpr int frames = 32;

/** A job's own copies of what it reads and writes, so that runs can be compared. */
struct LaneCase
{
    LadderChannel channel;
    alignas (16) float in[frames] {};
    alignas (16) float out[frames] {};
    float fade = 1.0f, resonance = 0.0f;
    StereoLadderJob job;

    // The job points into the case that holds it, so a copied case still points at its source
    // until Bind is called on the copy. An unguarded job gets a null endResonance, and the
    // resonance field keeps its initial 0.
    void Bind()
    {
        job.channel = &channel;
        job.in = in;
        job.out = out;
        job.endFade = &fade;
        job.endResonance = job.guarded ? &resonance : nullptr;
    }
};

/** The channel run alone, sample by sample, with the scalar ladder and saturation. */
void RunAlone (LaneCase& c)
{
    const StereoLadderJob& j = c.job;
    float fade = j.fade;
    float resonance = j.resonance;
    // Absorbs magnitudes far below 1e-25 into zero and turns -0 into +0.
    const auto guard = [] (float x) { return x + 1e-25f - 1e-25f; };
    for (int i = 0; i < frames; ++i)
    {
        // Computed from the index, not accumulated: previousW 0.1 and step 0.01 give 0.13 at
        // sample 3. A running sum would round differently and break the bit comparison.
        const float w = j.previousW + (float) i * j.step;
        if (! j.bypassed)
            fade = fade + 0.05f * (1.0f - fade);
        else if (! j.guarded)
            fade = fade - 0.05f * fade;
        else
        {
            fade = guard (fade - 0.05f * fade);
            // Ends a guarded fade-out at exactly 0: 1.04e-10 falls to 9.88e-11, which is under the
            // limit and is cut.
            if (fade < 1e-10f)
                fade = 0.0f;
        }
        // Fade and resonance move before they are used, so resonance 1.0 with target 2.0 is
        // already 1.05 in the first sample.
        resonance = resonance + 0.05f * (j.target - resonance);
        const float dry = 0.5f * c.in[i];
        const float u = TanhSoftClip (dry - resonance * c.channel.feedback * j.compensation);
        const float filtered = c.channel.Step (u, w, j.taps);
        const float wet = filtered * j.level * fade;
        const float dryPart = dry * (1.0f - fade);
        c.out[i] = j.guarded ? guard (wet) + guard (dryPart) : wet + dryPart;
    }
    c.fade = fade;
    if (j.guarded)
        c.resonance = resonance;
}

/** Jobs of every form: bypassed or not, one channel or two, loud, quiet,
    saturating and silent inputs, ladders at rest and ringing. */
std::vector<LaneCase> MakeCases (int count, uint32_t seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    // Sized at once, because Bind stores addresses of elements and a later reallocation would
    // leave them dangling.
    std::vector<LaneCase> cases ((size_t) count);
    for (int k = 0; k < count; ++k)
    {
        LaneCase& c = cases[(size_t) k];
        StereoLadderJob& j = c.job;
        j.taps = LadderTapTable::GetRow (k % 4);
        j.previousW = 0.02f + 0.5f * unit (random);
        j.step = (unit (random) - 0.5f) * 0.01f;
        j.compensation = 1.0f + unit (random);
        j.target = 2.5f * unit (random);
        j.resonance = k % 3 == 0 ? j.target : 2.5f * unit (random);
        j.level = 0.25f + unit (random);
        // The differing moduli mix the properties: case 6 is bypassed and guarded, case 11
        // bypassed and resting.
        j.bypassed = k % 5 == 1;
        j.guarded = k % 2 == 0;
        j.fade = k % 7 == 3 ? 2e-10f : unit (random);
        const bool rests = k % 6 == 5;
        const float gain = k % 4 == 0 ? 30.0f : k % 4 == 1 ? 1e-6f : 1.0f;
        for (int i = 0; i < frames; ++i)
            c.in[i] = rests ? 0.0f : gain * (2.0f * unit (random) - 1.0f);
        if (! rests)
            for (int s = 0; s < LadderChannel::stageCount; ++s)
            {
                c.channel.stageInputs[s] = unit (random) - 0.5f;
                c.channel.stages[s] = unit (random) - 0.5f;
            }
        // The flag is set only where the input is silent and the ladder state is left as
        // constructed.
        j.resting = rests;
        c.Bind();
    }
    return cases;
}

// Compares representations, so +0 and -0 differ and a deviation in the last bit fails.
bool SameBits (const float* a, const float* b, int count) { return std::memcmp (a, b, sizeof (float) * (size_t) count) == 0; }

void ExpectSame (const LaneCase& a, const LaneCase& b)
{
    EXPECT_TRUE (SameBits (a.out, b.out, frames));
    EXPECT_TRUE (SameBits (&a.fade, &b.fade, 1));
    EXPECT_TRUE (SameBits (&a.resonance, &b.resonance, 1));
    EXPECT_TRUE (SameBits (a.channel.stages, b.channel.stages, LadderChannel::stageCount));
    EXPECT_TRUE (SameBits (a.channel.stageInputs, b.channel.stageInputs, LadderChannel::stageCount));
    EXPECT_TRUE (SameBits (&a.channel.feedback, &b.channel.feedback, 1));
}
} // namespace

TEST (StereoLadderLanes, EachLaneGivesTheBitsOfItsChannelRunAloneWhateverSharesTheRun)
{
    const platform::ScopedFlushToZero flushToZero;
    // Counts that fill the two vectors, leave lanes idle, and need a second run.
    for (const int count : { 1, 3, 4, 5, 8, 11, 16, 19 })
    {
        SCOPED_TRACE (count);
        std::vector<LaneCase> together = MakeCases (count, 1000u + (uint32_t) count);
        // These copies still point into `together`, which is why they are bound again before each
        // run.
        std::vector<LaneCase> alone = together;
        std::vector<LaneCase> reference = together;
        std::vector<StereoLadderJob> jobs;
        for (LaneCase& c : together)
        {
            // Bind has to come before the copy into `jobs`, whose pointers then lead to this case.
            c.Bind();
            jobs.push_back (c.job);
        }
        for (int block = 0; block < 3; ++block)
        {
            StereoLadderLanes::Run (jobs.data(), (int) jobs.size());
            for (LaneCase& c : alone)
            {
                c.Bind();
                StereoLadderLanes::Run (&c.job, 1);
            }
            for (LaneCase& c : reference)
            {
                c.Bind();
                RunAlone (c);
            }
            for (size_t k = 0; k < together.size(); ++k)
            {
                SCOPED_TRACE (k);
                ExpectSame (together[k], reference[k]);
                ExpectSame (alone[k], reference[k]);
            }
            // The next block goes on from where this one left the states.
            for (size_t k = 0; k < together.size(); ++k)
            {
                // Run reports the end fade through endFade, but starts from the value in the job,
                // so it is carried over by hand.
                jobs[k].fade = together[k].fade;
                alone[k].job.fade = alone[k].fade;
                reference[k].job.fade = reference[k].fade;
                if (jobs[k].guarded)
                {
                    jobs[k].resonance = together[k].resonance;
                    alone[k].job.resonance = alone[k].resonance;
                    reference[k].job.resonance = reference[k].resonance;
                }
            }
        }
    }
}

TEST (StereoLadderLanes, ARestingChannelStaysAtRestAndGivesPositiveZeros)
{
    const platform::ScopedFlushToZero flushToZero;
    // Filtering in full, fading, and bypassed with the fade run out (+0 or -0).
    for (const bool guarded : { false, true })
        for (const bool bypassed : { false, true })
            for (const float fade : { 1.0f, 0.5f, 0.0f, -0.0f })
            {
                SCOPED_TRACE (testing::Message() << "guarded " << guarded << " bypassed " << bypassed << " fade " << fade);
                LaneCase c;
                c.job.bypassed = bypassed;
                c.job.taps = LadderTapTable::GetRow (1);
                c.job.previousW = 0.1f;
                // A negative level can make the wet part -0; adding the dry part's +0 must still
                // give +0.
                c.job.level = -0.75f;
                c.job.fade = fade;
                c.job.resonance = 1.0f;
                c.job.target = 2.0f;
                c.job.guarded = guarded;
                c.job.resting = true;
                c.Bind();
                LaneCase reference = c;
                reference.Bind();
                // Nonzero filling exposes samples that Run leaves unwritten.
                std::fill (std::begin (c.out), std::end (c.out), 1.0f);
                StereoLadderLanes::Run (&c.job, 1);
                RunAlone (reference);
                ExpectSame (c, reference);
                for (const float v : c.out)
                    EXPECT_FALSE (std::signbit (v));
            }
}
