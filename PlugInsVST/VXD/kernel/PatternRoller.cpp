/*
 * Repeats notes on held pads by comparing a step clock with due times kept per track. OnNote
 * records a pad's velocity and the grid point of its first note. Run then advances the clock once
 * per block, posts notes whose times lie between the previous and the new clock value, and bases
 * the next due time on the one just played. The interval, the swing alternation and the ramp flag
 * belong to the roller as a whole, while held marks, velocities and note times belong to each
 * track.
 */
#include "PatternRoller.h"

#include "SequencerKernel.h"
#include "SequencerMath.h"
#include "SequencerPlayState.h"
#include "StepScheduler.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
    using namespace ParameterIds;
    constexpr int maxRate = 8;   // notes per beat
    constexpr uint8_t statusMask = 0xF0;
    constexpr uint8_t noteOn = 0x90;
    constexpr uint8_t noteOff = 0x80;
    constexpr uint8_t polyPressure = 0xA0;
    constexpr uint8_t channelPressure = 0xD0;
} // namespace

bool PatternRoller::IsActive (const SequencerKernel& kernel) const noexcept
{
    return kernel.GetParameter (rollerOff) == 0.0f;
}

// Tests the span after `from` up to and including `to`, so a time on a block edge is met once.
// With a clock going from 15.75 to 0.25, times 15.9 and 0.25 pass and 8 does not.
bool PatternRoller::Passed (double from, double to, double time) noexcept
{
    if (from == to)
        return false;
    if (from < to)
        return time > from && time <= to;
    return time > from || time <= to;  // the roll clock wrapped at the pattern end
}

double PatternRoller::Quantise (double time) noexcept
{
    // Roll times are kept as a step and a 1/64 step, as the sequencer keeps them.
    const double step = std::floor (time);
    return step + SequencerMath::ToInt ((time - step) * fractionsPerStep) / (double) fractionsPerStep;
}

void PatternRoller::UpdateClock (const SequencerPlayState& play) noexcept
{
    const double m = play.stepsPerBeat;
    previousRollTime = rollTime;
    length = play.length;

    if (play.request == 1)
    {
        rollPosition = play.position;
        const double fraction = SequencerMath::Frac (play.position * m);
        // In the second half of a step the step before currentStep is taken: position 2.1875 at 4
        // steps per beat is 8.75 steps, so a currentStep of 9 gives rollStep 8 and roll time 8.75.
        rollStep = SequencerMath::Wrap (play.currentStep - (fraction >= 0.5 ? 1 : 0), length);
    }
    else
    {
        const double stepSeconds = play.stepDuration > 0.0 ? play.stepDuration : play.beatDuration / m;
        const double before = std::floor (rollPosition * m);
        if (stepSeconds > 0.0)
            rollPosition += play.blockSeconds / stepSeconds / m;
        if (std::floor (rollPosition * m) != before)
            rollStep = SequencerMath::Wrap (rollStep + 1, length);
        // Keep the free-running clock small; only its fraction of a step counts.
        if (rollPosition > 1.0e6)
            rollPosition = SequencerMath::Frac (rollPosition * m) / m;
    }
    rollStep = SequencerMath::Wrap (rollStep, length);
    rollFraction = std::clamp (SequencerMath::ToInt (SequencerMath::Frac (m * rollPosition) * fractionsPerStep), 0, fractionsPerStep - 1);
    rollTime = rollStep + rollFraction / (double) fractionsPerStep;
}

void PatternRoller::PostNote (SequencerKernel& kernel, StepScheduler& scheduler, int track, uint8_t velocity) noexcept
{
    scheduler.ClearPendingTriggers (track);
    kernel.PostInternalEvent (SequencerKernel::MakeNoteEvent (SequencerKernel::sequencerNoteEvent, noteOn, (uint8_t) (firstNote + track), velocity), 1.0f);
}

void PatternRoller::Run (const SequencerPlayState& play, SequencerKernel& kernel, StepScheduler& scheduler) noexcept
{
    if (! IsActive (kernel))
        return;

    const int rate = std::clamp (SequencerMath::ToInt (kernel.GetParameter (rollerRate)), 1, maxRate);
    const double newInterval = play.stepsPerBeat / rate;
    const bool newSwing = kernel.GetParameter (rollerFeel) < 0.5f;
    const bool newTriplet = newSwing && kernel.GetParameter (rollerTriplets) != 0.0f;

    UpdateClock (play);
    const double span = (double) length;

    if (newInterval != interval || newTriplet != triplet)
    {
        interval = newInterval;
        triplet = newTriplet;
        for (auto& track : tracks)
        {
            if (track.held == 0)
                continue;
            double k = std::floor ((rollTime - track.startTime) / interval) + 1.0;
            // Catches a clock behind the start after a pattern wrap, and a NaN, which fails every
            // comparison.
            if (! (k >= 1.0))
                k = 1.0;
            track.lastTime = SequencerMath::WrapDouble (track.startTime + k * interval, span);
        }
        // Two intervals, in 1/64 steps, are split over three notes, the last taking the remainder:
        // an interval of 1 gives 128, split as 42, 42 and 44.
        const int twice = SequencerMath::ToInt (128.0 * interval);
        tripletLong = (twice / 3) / 64.0;
        tripletShort = (twice - 2 * (twice / 3)) / 64.0;
        alternation = interval;
    }
    swing = newSwing;

    const bool autoVelocity = SequencerMath::IsOn (kernel.GetParameter (autoRollVelocity));
    int pendingTrack = -1;

    for (int t = 0; t < trackCount; ++t)
    {
        Track& track = tracks[t];
        if (track.held == 0)
            continue;
        if (track.startPending != 0)
        {
            pendingTrack = t;
            break;  // later tracks wait for the next block
        }

        double step = interval;
        if (triplet)
            step = track.phase < 2 ? tripletLong : tripletShort;
        else if (swing)
            step = alternation;
        if (! (step > 0.0))
            continue;

        const double next = SequencerMath::WrapDouble (track.lastTime + step, span);
        if (! Passed (previousRollTime, rollTime, next))
            continue;

        uint8_t noteVelocity = track.velocity;
        if (autoVelocity && rampActive)
        {
            // Grows by about 4 per step of the interval, so the ramp climbs at a similar pace at
            // any rate: an interval of 0.5 takes velocity 5 to 7.
            const int grown = track.velocity + (-SequencerMath::ToInt (-4.0 * interval));
            track.velocity = (uint8_t) std::min (grown, (int) maxVelocity);
            if (track.velocity >= maxVelocity)
                rampActive = false;
            const double v = track.velocity;
            // Only the posted value gets the extra 1 to 2.7; the stored velocity stays on the
            // plain ramp. At 127 the sum is about 129.7, hence the cap.
            noteVelocity = (uint8_t) std::min ((int) maxVelocity, SequencerMath::ToInt (std::exp (v / 127.0) + v));
        }
        // Based on the due time and not on the clock, so that a block's lateness does not add up.
        track.lastTime = Quantise (next);
        track.phase = (uint8_t) ((track.phase + 1) % 3);
        PostNote (kernel, scheduler, t, noteVelocity);
        // For one held pad the gaps after a rate change run 1, 1/4, 3/4, 1/4 of the interval and
        // so on.
        if (swing && ! triplet)
            alternation = alternation != 0.25 * interval ? 0.25 * interval : 0.75 * interval;
    }

    if (pendingTrack >= 0)
    {
        Track& track = tracks[pendingTrack];
        if (Passed (previousRollTime, rollTime, track.startTime))
        {
            PostNote (kernel, scheduler, pendingTrack, track.velocity);
            track.lastTime = track.startTime;
            track.startPending = 0;
        }
    }
}

bool PatternRoller::OnNote (const SequencerPlayState& play, const SequencerKernel& kernel, uint8_t status, uint8_t note, uint8_t velocity) noexcept
{
    if (note < firstNote || note >= firstNote + trackCount)
        return false;
    Track& track = tracks[note - firstNote];
    const uint8_t kind = status & statusMask;
    const bool active = IsActive (kernel);
    const bool autoVelocity = SequencerMath::IsOn (kernel.GetParameter (autoRollVelocity));

    if (kind == polyPressure || kind == channelPressure)
    {
        if (! (rampActive && autoVelocity))
            track.velocity = std::min (velocity, maxVelocity);
        return false;
    }
    if (kind == noteOff || (kind == noteOn && velocity == 0))
    {
        // A release only clears the held mark: Run skips such a track, even with a first note
        // still waiting.
        track.held = 0;
        return false;
    }
    if (kind != noteOn)
        return false;

    // The mark is set even while the roller is off, so a pad held across the switch-on is rolled.
    // A repeated note-on sets a new start but returns false.
    const bool wasHeld = track.held != 0;
    track.held = 1;
    if (active && autoVelocity)
    {
        rampActive = true;
        track.velocity = rampStartVelocity;
    }
    else
    {
        track.velocity = std::min (velocity, maxVelocity);
    }

    // The first roll note lands on the next point of the roll grid, refined
    // to at most one step so it never waits long.
    const int rate = std::clamp (SequencerMath::ToInt (kernel.GetParameter (rollerRate)), 1, maxRate);
    double grid = play.stepsPerBeat / rate;
    while (grid > 1.0)
        grid *= 0.5;
    const int span = std::max (1, play.length);
    // Strictly after the clock: at 5.25 with a grid of 0.5 the start is 5.5, and at 5.5 it is 6,
    // since Passed leaves out its lower end.
    const double start = grid > 0.0 ? (std::floor (rollTime / grid) + 1.0) * grid : rollTime;
    track.startTime = Quantise (SequencerMath::WrapDouble (start, span));
    track.startPending = 1;
    track.phase = 0;

    return active && ! wasHeld;
}
} // namespace NORVELL_VEXEL
