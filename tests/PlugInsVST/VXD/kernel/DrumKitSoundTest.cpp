#include "DrumKernelRig.h"

#include "tests/support/DrumVoiceRecipes.h"
#include "VXD/parameters/ParameterId.h"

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
        const size_t end = std::min (samples.size(), (size_t) (0.03 * rate));
        int count = 0;
        for (size_t i = 1; i < end; ++i)
            count += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f) ? 1 : 0;
        return count / 0.03 / 2.0;
    }
    /** Milliseconds to the `n`th sign change: shorter for a hit that starts higher in pitch. */
    double MsToCrossing (int n) const
    {
        int count = 0;
        for (size_t i = 1; i < samples.size(); ++i)
            if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f) && ++count == n)
                return (double) i * 1000.0 / rate;
        return 1e9;
    }
    /** Milliseconds until the level stays 30 dB under the peak (5 ms windows). */
    double DecayMs() const
    {
        const size_t window = (size_t) (0.005 * rate);
        const float floor = Peak() * 0.0316f;
        double last = 0.0;
        for (size_t at = 0; at + window <= samples.size(); at += window)
        {
            float peak = 0.0f;
            for (size_t i = at; i < at + window; ++i)
                peak = std::max (peak, std::fabs (samples[i]));
            if (peak > floor)
                last = (double) (at + window) * 1000.0 / rate;
        }
        return last;
    }
};

Hit Play (DrumKernelRig& rig, int track, int blocks = 40 * 44100 / 32 / 40, int channel = 0, int velocity = 110,
          bool hostNote = false)
{
    Hit hit;
    if (hostNote)
        rig.HostNote (track - 1, velocity);
    else
        rig.Pad (track - 1, velocity);
    for (int b = 0; b < blocks; ++b)
    {
        rig.RunBlock();
        hit.samples.insert (hit.samples.end(), rig.output[channel], rig.output[channel] + DrumKernelRig::frames);
    }
    if (hostNote)
        rig.HostNote (track - 1, 0);
    else
        rig.Pad (track - 1, 0);
    return hit;
}

/** One hit on both channels of the main pair: their peaks. */
struct PairPeaks
{
    float left = 0.0f;
    float right = 0.0f;
    double leftRms = 0.0;
    double rightRms = 0.0;
};

PairPeaks PlayPair (DrumKernelRig& rig, int track, int velocity, int blocks = 400)
{
    PairPeaks peaks;
    rig.Pad (track - 1, velocity);
    for (int b = 0; b < blocks; ++b)
    {
        rig.RunBlock();
        for (int i = 0; i < DrumKernelRig::frames; ++i)
        {
            peaks.left = std::max (peaks.left, std::fabs (rig.output[0][i]));
            peaks.right = std::max (peaks.right, std::fabs (rig.output[1][i]));
            peaks.leftRms += (double) rig.output[0][i] * rig.output[0][i];
            peaks.rightRms += (double) rig.output[1][i] * rig.output[1][i];
        }
    }
    rig.Pad (track - 1, 0);
    peaks.leftRms = std::sqrt (peaks.leftRms / (blocks * DrumKernelRig::frames));
    peaks.rightRms = std::sqrt (peaks.rightRms / (blocks * DrumKernelRig::frames));
    return peaks;
}

double Rms (const Hit& hit)
{
    double sum = 0.0;
    for (float v : hit.samples)
        sum += (double) v * v;
    return std::sqrt (sum / (double) std::max<size_t> (1, hit.samples.size()));
}

/** The share of a track on the left and the right channel for a pan value: the pan law of the parameter mapper. */
std::pair<double, double> PanGains (double pan)
{
    const double p = (std::atan (6.0 * (pan - 0.5)) / std::atan (3.0) + 1.0) / 2.0;
    return { 1.0 - p * p, 1.0 - (p - 1.0) * (p - 1.0) };
}

const int everyDrum[] = { DrumVoiceRecipes::kitKickTrack, DrumVoiceRecipes::kitSnareTrack, DrumVoiceRecipes::kitClosedHatTrack, DrumVoiceRecipes::kitOpenHatTrack,
                          DrumVoiceRecipes::kitLowTomTrack, DrumVoiceRecipes::kitMidTomTrack, DrumVoiceRecipes::kitHighTomTrack };

/** Every drum of the kit on its track, with the mixer's gains settled. */
void LoadEveryDrum (DrumKernelRig& rig)
{
    for (int track : everyDrum)
        ASSERT_TRUE (rig.Load (DrumVoiceRecipes::KitTrack (track)));
    rig.RunBlocks (500);
}
} // namespace

TEST (DrumKitSound, EachDrumSoundsLikeItsKind)
{
    // Pitch, brightness and length, read from one second of each hit.
    struct Case
    {
        const char* what;
        int track;
        double lowCrossings, highCrossings;
        double shortestMs, longestMs;
    };
    const Case cases[] = {
        { "kick: about 55 Hz, a third of a second", DrumVoiceRecipes::kitKickTrack, 35, 90, 250, 500 },
        { "snare: noise over a tone, short", DrumVoiceRecipes::kitSnareTrack, 400, 4000, 50, 200 },
        { "closed hat: bright, very short", DrumVoiceRecipes::kitClosedHatTrack, 4000, 20000, 15, 90 },
        { "open hat: bright, long", DrumVoiceRecipes::kitOpenHatTrack, 4000, 20000, 300, 800 },
        { "low tom: about 100 Hz", DrumVoiceRecipes::kitLowTomTrack, 80, 135, 120, 350 },
        { "mid tom", DrumVoiceRecipes::kitMidTomTrack, 110, 165, 120, 350 },
        { "high tom: about 150 Hz", DrumVoiceRecipes::kitHighTomTrack, 140, 210, 120, 350 },
    };
    DrumKernelRig rig;
    for (const Case& c : cases)
        ASSERT_TRUE (rig.Load (DrumVoiceRecipes::KitTrack (c.track))) << c.what;
    double lastTom = 0.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        const Hit hit = Play (rig, c.track);
        EXPECT_GT (DrumKernelRig::Decibels (hit.Peak()), -30.0);
        EXPECT_LT (hit.Peak(), 1.0f);
        EXPECT_GT (hit.Crossings(), c.lowCrossings);
        EXPECT_LT (hit.Crossings(), c.highCrossings);
        EXPECT_GT (hit.DecayMs(), c.shortestMs);
        EXPECT_LT (hit.DecayMs(), c.longestMs);
        if (c.track >= DrumVoiceRecipes::kitLowTomTrack)
        {
            EXPECT_GT (hit.Crossings(), lastTom) << "the toms rise in pitch";
            lastTom = hit.Crossings();
        }
    }
}

TEST (DrumKitSound, TheClosedHatChokesTheOpenHat)
{
    // The open hat rings, then the closed hat is struck: 100 ms on, what is
    // left is the open hat's ring, unless the kit's choke group cut it.
    float left[2] {};
    for (const bool kitSettings : { true, false })
    {
        SCOPED_TRACE (kitSettings ? "with the hats in one choke group" : "without");
        DrumKernelRig rig;
        ASSERT_TRUE (rig.Load (DrumVoiceRecipes::KitTrack (DrumVoiceRecipes::kitClosedHatTrack)));
        ASSERT_TRUE (rig.Load (DrumVoiceRecipes::KitTrack (DrumVoiceRecipes::kitOpenHatTrack)));
        if (kitSettings)
            for (const int hat : { DrumVoiceRecipes::kitClosedHatTrack, DrumVoiceRecipes::kitOpenHatTrack })
                rig.Set (P::chokeGroup + hat - 1, 1.0f);
        rig.Pad (DrumVoiceRecipes::kitOpenHatTrack - 1, 110);
        rig.RunBlocks (100);
        const float ringing = rig.PeakOver (0, 5);
        ASSERT_GT (ringing, 0.01f);
        rig.Pad (DrumVoiceRecipes::kitClosedHatTrack - 1, 110);
        rig.RunBlocks (138);
        left[kitSettings ? 1 : 0] = rig.PeakOver (0, 5) / ringing;
    }
    EXPECT_GT (left[0], 0.2f) << "rings on";
    EXPECT_LT (left[1], 0.02f) << "choked";
}

TEST (DrumKit, EveryTrackHasAProgramOnItsOwnPadNote)
{
    for (int track = 1; track <= DrumVoiceRecipes::kitTracks; ++track)
    {
        TrackProgramBuilder program = DrumVoiceRecipes::KitTrack (track);
        EXPECT_EQ (program.GetTrack(), track);
        EXPECT_GT (program.GetConnectionCount(), 3) << track;
        const std::vector<int16_t>* header = program.Record (TrackProgramBuilder::programHeaderInstance);
        ASSERT_NE (header, nullptr);
        EXPECT_EQ ((*header)[25], TrackProgramBuilder::firstPadNote + track - 1) << track;
    }
    EXPECT_EQ (DrumVoiceRecipes::KitTrack (99).GetTrack(), 1);
}

TEST (DrumKitSound, ThePanPlacesEveryDrumBetweenTheChannelsByThePanLaw)
{
    // Both channels come from one hit, so the noise of the snare and the hats
    // cancels out of their ratio; from hit to hit their levels are compared
    // by RMS. A soft hit stays clear of the track filter's saturation. The
    // mixer's gains settle first, and each hit dies away before the next.
    DrumKernelRig rig;
    ASSERT_NO_FATAL_FAILURE (LoadEveryDrum (rig));
    for (int track : everyDrum)
    {
        SCOPED_TRACE (track);
        PairPeaks centre;
        for (const double pan : { 0.5, 0.0, 0.25, 0.75, 1.0 })
        {
            SCOPED_TRACE (pan);
            rig.Set (P::trackPan + track - 1, (float) pan);
            rig.RunBlocks (1500);
            const PairPeaks peaks = PlayPair (rig, track, 40);
            const auto [left, right] = PanGains (pan);
            if (pan == 0.5)
            {
                centre = peaks;
                ASSERT_GT (DrumKernelRig::Decibels (peaks.left), -60.0f);
                EXPECT_NEAR (DrumKernelRig::Decibels (peaks.left), DrumKernelRig::Decibels (peaks.right), 0.01) << "centre: equal";
            }
            else if (pan == 0.0)
            {
                EXPECT_EQ (peaks.right, 0.0f) << "hard left: the left channel only";
                EXPECT_NEAR (20.0 * std::log10 (peaks.leftRms / centre.leftRms), 20.0 * std::log10 (left / 0.75), 1.0);
            }
            else if (pan == 1.0)
            {
                EXPECT_EQ (peaks.left, 0.0f) << "hard right: the right channel only";
                EXPECT_NEAR (20.0 * std::log10 (peaks.rightRms / centre.rightRms), 20.0 * std::log10 (right / 0.75), 1.0);
            }
            else
            {
                EXPECT_NEAR (DrumKernelRig::Decibels (peaks.left / peaks.right), 20.0 * std::log10 (left / right), 0.5);
            }
        }
        rig.Set (P::trackPan + track - 1, 0.5f);
    }
}

TEST (DrumKitSound, VelocityTakesEveryDrumAcrossAMusicalRange)
{
    // Pads and host notes alike: each step up in velocity is louder, and
    // velocity 1 sounds far under velocity 127 without vanishing.
    DrumKernelRig rig;
    ASSERT_NO_FATAL_FAILURE (LoadEveryDrum (rig));
    for (const bool hostNote : { false, true })
    {
        SCOPED_TRACE (hostNote ? "host notes" : "pads");
        for (int track : everyDrum)
        {
            SCOPED_TRACE (track);
            double previous = 0.0;
            double softest = 0.0, loudest = 0.0;
            for (const int velocity : { 1, 40, 80, 127 })
            {
                const Hit hit = Play (rig, track, 500, 0, velocity, hostNote);
                rig.RunBlocks (1000);
                const double rms = Rms (hit);
                EXPECT_GT (DrumKernelRig::Decibels ((float) rms), DrumKernelRig::Decibels ((float) previous) + 2.0f)
                    << "velocity " << velocity << " louder than the one before";
                previous = rms;
                (velocity == 1 ? softest : loudest) = rms;
            }
            const double range = 20.0 * std::log10 (loudest / softest);
            EXPECT_GT (range, 18.0);
            EXPECT_LT (range, 36.0);
        }
    }
}

TEST (DrumKitSound, AHarderHitSweepsOrRingsLonger)
{
    // Beyond the level the velocity lengthens each drum: the kick's and the
    // toms' sweep, the snare's rattle and the hats' ring.
    DrumKernelRig rig;
    ASSERT_NO_FATAL_FAILURE (LoadEveryDrum (rig));
    for (int track : everyDrum)
    {
        SCOPED_TRACE (track);
        const Hit soft = Play (rig, track, 1500, 0, 20);
        const Hit hard = Play (rig, track, 1500, 0, 127);
        if (track == DrumVoiceRecipes::kitKickTrack || track >= DrumVoiceRecipes::kitLowTomTrack)
        {
            EXPECT_LT (hard.MsToCrossing (5), soft.MsToCrossing (5) * 0.95) << "the harder hit starts higher";
        }
        if (track != DrumVoiceRecipes::kitKickTrack)
        {
            EXPECT_GT (hard.DecayMs(), soft.DecayMs() * 1.1) << "and rings longer";
        }
    }
}
