/*
 * Runs batches of glide jobs through VcaGlideLanes::Run and equal jobs one at a time through a
 * plain loop, and demands identical bits from both. MakeJobs is called twice with the same seed,
 * which gives two equal sets of jobs with separate states, so neither run can touch the other's
 * results. What is compared is each job's gain and dc curve over the block and the two values left
 * in its state.
 */
#include "VXD/modules/voice/VcaGlideLanes.h"
#include "VXD/modules/voice/VcaModule.h"

#include "platform/win/ScopedFlushToZero.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
constexpr int frames = VoiceDsp::blockFrames;

/** An amplifier's glides run alone, sample by sample, as the amplifier's block had them. */
void GlideAlone (VcaBlockJob& job)
{
    float gain = job.startGain;
    float dc = job.dcStart;
    for (int j = 0; j < frames; ++j)
    {
        // The comparison is bitwise, so the form of this expression matters: a rearrangement that
        // is equal on paper may round differently. From 0 towards 1 the gain goes 0.01, 0.0199 and
        // so on.
        gain = gain + (job.targetGain - gain) * 0.01f;
        if (job.guarded)
            gain = VoiceDsp::Guard (gain);
        job.gains[j] = gain;
        dc = dc * job.dcCoefficient + job.x[j] * job.dcComplement;
        job.dc[j] = dc;
    }
    job.state->smoothedGain = gain;
    job.state->dcState = dc;
}

/** Amplifiers gliding up and down, from and to tiny gains (guarded) and large ones. */
void MakeJobs (std::vector<VcaBlockJob>& jobs, std::vector<VcaState>& states, uint32_t seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (size_t k = 0; k < jobs.size(); ++k)
    {
        VcaBlockJob& job = jobs[k];
        job.state = &states[k];
        const bool tiny = k % 3 == 1;
        job.startGain = tiny ? 1e-20f * unit (random) : unit (random);
        // Jobs 0, 4, 8 and so on glide to zero. Job 4 also starts tiny, so both cases meet in it.
        job.targetGain = k % 4 == 0 ? 0.0f : unit (random);
        // One end below 1e-17 is enough to guard a job: job 0 is guarded by its zero target, job 1
        // by its start below 1e-20.
        job.guarded = ! (job.startGain >= 1e-17f && job.targetGain >= 1e-17f);
        job.dcCoefficient = 0.99f + 0.01f * unit (random);
        job.dcComplement = 1.0f - job.dcCoefficient;
        job.dcStart = unit (random) - 0.5f;
        for (float& x : job.x)
            x = 2.0f * unit (random) - 1.0f;
    }
}
} // namespace

TEST (VcaGlideLanes, EachLaneGivesTheBitsOfItsAmplifierRunAloneWhateverSharesTheRun)
{
    const platform::ScopedFlushToZero flushToZero;
    for (const int count : { 1, 2, 4, 7, 8, 9, 16, 32 })
    {
        SCOPED_TRACE (count);
        std::vector<VcaState> laneStates ((size_t) count), aloneStates ((size_t) count);
        std::vector<VcaBlockJob> lanes ((size_t) count), alone ((size_t) count);
        MakeJobs (lanes, laneStates, 7u + (uint32_t) count);
        MakeJobs (alone, aloneStates, 7u + (uint32_t) count);
        std::vector<VcaBlockJob*> pointers;
        for (VcaBlockJob& job : lanes)
            pointers.push_back (&job);
        VcaGlideLanes::Run (pointers.data(), count);
        for (VcaBlockJob& job : alone)
            GlideAlone (job);
        for (int k = 0; k < count; ++k)
        {
            SCOPED_TRACE (k);
            // Comparing bytes is stricter than comparing floats, since it also tells -0 from +0.
            EXPECT_EQ (std::memcmp (lanes[(size_t) k].gains, alone[(size_t) k].gains, sizeof (alone[0].gains)), 0);
            EXPECT_EQ (std::memcmp (lanes[(size_t) k].dc, alone[(size_t) k].dc, sizeof (alone[0].dc)), 0);
            EXPECT_EQ (std::memcmp (&laneStates[(size_t) k].smoothedGain, &aloneStates[(size_t) k].smoothedGain, sizeof (float)), 0);
            EXPECT_EQ (std::memcmp (&laneStates[(size_t) k].dcState, &aloneStates[(size_t) k].dcState, sizeof (float)), 0);
        }
    }
}
