/*
 * Renders the factory kit's drums through a DrumKernelRig and measures the audio, then checks the
 * kit's programs and settings as plain data. The sound tests load programs, strike a pad and run
 * blocks; Play gathers the left output into a Hit, whose peak, zero crossings and decay are held
 * against limits. Programs are loaded before a pad is struck, and audio is only produced as blocks
 * are run.
 */
#include "DrumKernelRig.h"

#include "VXD/commands/FactoryKit.h"
#include "VXD/host/ParameterId.h"
#include "VXD/storage/VXDParameterImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
/** One hit of a track's pad, as the main pair's left channel. */
struct Hit
{
    std::vector<float> samples;
    double rate = 44100.0;

    float Peak() const
    {
        float peak = 0.0f;
        for (float v : samples)
            peak = std::max (peak, std::fabs (v));
        return peak;
    }
    /** Sign changes per second over the 30 ms after the hit: about twice the pitch of a tone, high for noise. */
    double Crossings() const
    {
        // At 44100 Hz this is 1323 samples. A cycle changes sign twice, so the count is divided by
        // 0.03 s and halved: 6 changes give 100, the pitch of a 100 Hz tone.
        const size_t end = std::min (samples.size(), (size_t) (0.03 * rate));
        int count = 0;
        for (size_t i = 1; i < end; ++i)
            count += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f) ? 1 : 0;
        return count / 0.03 / 2.0;
    }
    /** Milliseconds until the level stays 30 dB under the peak (5 ms windows). */
    double DecayMs() const
    {
        const size_t window = (size_t) (0.005 * rate);
        // 0.0316 is 10^(-30/20), so the floor is relative to this hit's own peak. A silent hit has
        // a floor of 0, which no window exceeds, and decays in 0 ms.
        const float floor = Peak() * 0.0316f;
        double last = 0.0;
        for (size_t at = 0; at + window <= samples.size(); at += window)
        {
            float peak = 0.0f;
            for (size_t i = at; i < at + window; ++i)
                peak = std::max (peak, std::fabs (samples[i]));
            // The last loud window wins, even after quieter ones, and its end is the answer. With
            // 220-sample windows at 44100 Hz, a tenth window as the last loud one gives 2200
            // samples, about 49.9 ms.
            if (peak > floor)
                last = (double) (at + window) * 1000.0 / rate;
        }
        return last;
    }
};

// Tracks count from 1 and pads from 0, hence track - 1 below. The default is 1378 blocks, which at
// 32 frames a block is 44096 samples, just under a second.
Hit Play (DrumKernelRig& rig, int track, int blocks = 40 * 44100 / 32 / 40)
{
    Hit hit;
    rig.Pad (track - 1, 110);
    for (int b = 0; b < blocks; ++b)
    {
        rig.RunBlock();
        hit.samples.insert (hit.samples.end(), rig.output[0], rig.output[0] + DrumKernelRig::frames);
    }
    rig.Pad (track - 1, 0);
    return hit;
}
} // namespace

TEST (FactoryKitSound, EachDrumSoundsLikeItsKind)
{
    // Pitch, brightness and length, read from one second of each hit.
    struct Case
    {
        const char* what;
        int track;
        double lowCrossings, highCrossings;
        double shortestMs, longestMs;
    };
    // The limits are exclusive. Neighbouring tom ranges overlap, for example between 110 and 135,
    // so they alone don't prove a rise in pitch; the toms must stay in low, mid, high order for
    // the comparison with lastTom.
    const Case cases[] = {
        { "kick: about 55 Hz, a third of a second", FactoryKit::kickTrack, 35, 90, 250, 500 },
        { "snare: noise over a tone, short", FactoryKit::snareTrack, 400, 4000, 50, 200 },
        { "closed hat: bright, very short", FactoryKit::closedHatTrack, 4000, 20000, 15, 90 },
        { "open hat: bright, long", FactoryKit::openHatTrack, 4000, 20000, 300, 800 },
        { "low tom: about 100 Hz", FactoryKit::lowTomTrack, 80, 135, 120, 350 },
        { "mid tom", FactoryKit::midTomTrack, 110, 165, 120, 350 },
        { "high tom: about 150 Hz", FactoryKit::highTomTrack, 140, 210, 120, 350 },
    };
    DrumKernelRig rig;
    for (const Case& c : cases)
        ASSERT_TRUE (rig.Load (FactoryKit::ForTrack (c.track))) << c.what;
    double lastTom = 0.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Runs for about a second, longer than the longest decay limit of 800 ms, so one drum has
        // largely died away before the next is struck in the same rig.
        const Hit hit = Play (rig, c.track);
        EXPECT_GT (DrumKernelRig::Decibels (hit.Peak()), -30.0);
        EXPECT_LT (hit.Peak(), 1.0f);
        EXPECT_GT (hit.Crossings(), c.lowCrossings);
        EXPECT_LT (hit.Crossings(), c.highCrossings);
        EXPECT_GT (hit.DecayMs(), c.shortestMs);
        EXPECT_LT (hit.DecayMs(), c.longestMs);
        if (c.track >= FactoryKit::lowTomTrack)
        {
            EXPECT_GT (hit.Crossings(), lastTom) << "the toms rise in pitch";
            lastTom = hit.Crossings();
        }
    }
}

TEST (FactoryKitSound, TheClosedHatChokesTheOpenHat)
{
    // The open hat rings, then the closed hat is struck: 100 ms on, what is
    // left is the open hat's ring, unless the kit's choke group cut it.
    float left[2] {};
    // The pass without settings is the control: it shows that the ring would still be there, so
    // the drop in the other pass has to come from the settings.
    for (const bool kitSettings : { true, false })
    {
        SCOPED_TRACE (kitSettings ? "with the kit's choke groups" : "without them");
        DrumKernelRig rig;
        ASSERT_TRUE (rig.Load (FactoryKit::ForTrack (FactoryKit::closedHatTrack)));
        ASSERT_TRUE (rig.Load (FactoryKit::ForTrack (FactoryKit::openHatTrack)));
        if (kitSettings)
            for (const FactoryKit::Setting& s : FactoryKit::GetSettings())
                rig.Set (s.id, s.value);
        rig.Pad (FactoryKit::openHatTrack - 1, 110);
        rig.RunBlocks (100);
        const float ringing = rig.PeakOver (0, 5);
        ASSERT_GT (ringing, 0.01f);
        rig.Pad (FactoryKit::closedHatTrack - 1, 110);
        // 138 blocks of 32 frames are about 100 ms at 44100 Hz. The test above holds the closed
        // hat to a decay under 90 ms, so by now it adds little to the measured level.
        rig.RunBlocks (138);
        left[kitSettings ? 1 : 0] = rig.PeakOver (0, 5) / ringing;
    }
    EXPECT_GT (left[0], 0.2f) << "rings on";
    EXPECT_LT (left[1], 0.02f) << "choked";
}

TEST (FactoryKit, EveryTrackHasAProgramOnItsOwnPadNote)
{
    for (int track = 1; track <= FactoryKit::trackCount; ++track)
    {
        TrackProgramBuilder program = FactoryKit::ForTrack (track);
        EXPECT_EQ (program.GetTrack(), track);
        EXPECT_GT (program.GetConnectionCount(), 3) << track;
        const std::vector<int16_t>* header = program.Record (TrackProgramBuilder::programHeaderInstance);
        ASSERT_NE (header, nullptr);
        EXPECT_EQ ((*header)[25], TrackProgramBuilder::firstPadNote + track - 1) << track;
    }
    EXPECT_EQ (FactoryKit::ForTrack (99).GetTrack(), 1);
    // Each choke group holds a closed and an open hat; the returns play at a track's level.
    int returns = 0;
    for (const FactoryKit::Setting& s : FactoryKit::GetSettings())
    {
        if (s.id >= P::channelVolume + P::trackCount && s.id < P::channelVolume + P::mixerChannelCount)
        {
            EXPECT_EQ (s.value, VXDParameterImage::GetPresetDefault (P::channelVolume));
            ++returns;
            continue;
        }
        ASSERT_GE (s.id, P::chokeGroup);
        ASSERT_LT (s.id, P::chokeGroup + P::trackCount);
        // The seven drums repeat along the tracks: offset 9, the tenth track, gives 9 % 7 + 1 = 3,
        // the same drum as track 3.
        const int drum = (s.id - P::chokeGroup) % 7 + 1;
        EXPECT_TRUE (drum == FactoryKit::closedHatTrack || drum == FactoryKit::openHatTrack) << s.id;
    }
    EXPECT_EQ (returns, 2);
}
