/*
 * Plays and records per-track automation lanes against the same grid of steps and sub-steps. Play
 * reads the current sub-step and its successor from the pattern, blends them and posts the result
 * as parameter events, while Record maps a moved parameter to its track and lane and writes the
 * value into the pattern. Both share the recording flags and the last written position: Record
 * sets them, and Play keeps such a lane quiet until enough sub-steps have passed, then clears the
 * flag.
 */
#include "LanePlayer.h"

#include "SequencerKernel.h"
#include "SequencerMath.h"
#include "SequencerPattern.h"
#include "SequencerPlayState.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
    using namespace ParameterIds;

    constexpr int laneValueStride = trackCount;     // value parameter of lane q < 12: first + 16 q + t
    constexpr int recordingHoldSubSteps = 4;        // a recording lane stays muted this long after a write

    struct TrackRange
    {
        ParameterId first;
        int lane;
    };

    // Per-track parameters that record into a lane: first id + t.
    constexpr TrackRange trackRanges[] = {
        { trackFilterCutoff, PatternStep::cutoffLane },
        { trackFilterResonance, PatternStep::resonanceLane },
        { channelVolume, PatternStep::volumeLane },
        { trackPan, PatternStep::panLane },
        { trackSend1, PatternStep::aux1Lane },
        { trackSend2, PatternStep::aux2Lane },
        { assignableKnob1, PatternStep::firstInstrumentLane },
        { assignableKnob1 + trackCount, PatternStep::firstInstrumentLane + 1 },
        { assignableKnob1 + 2 * trackCount, PatternStep::firstInstrumentLane + 2 },
        { assignableKnob4, PatternStep::firstInstrumentLane + 3 },
        { assignableKnob4 + trackCount, PatternStep::firstInstrumentLane + 4 },
        { assignableKnob4 + 2 * trackCount, PatternStep::firstInstrumentLane + 5 },
    };

    // The selected-drum mirrors, in id order from selectedDrumVolume.
    constexpr int selectedDrumLanes[] = {
        PatternStep::volumeLane, PatternStep::panLane, PatternStep::cutoffLane,
        PatternStep::resonanceLane, PatternStep::aux1Lane, PatternStep::aux2Lane,
    };

    bool IsSelectedDrumId (ParameterId id) noexcept
    {
        return id >= selectedDrumVolume && id <= selectedDrumSend2;
    }

    int SubStepIndex (int step, int subStep) noexcept { return step * PatternStep::subStepCount + subStep; }
} // namespace

// Two id layouts are undone here. In the ranges of the table the id counts tracks, so its offset
// is the track. In the insert effect blocks all knobs of one track lie together, so an offset of 2
// * effectKnobCount + 1 means track 2, second effect lane. When false is returned, track and lane
// are left untouched.
bool LanePlayer::LaneOfParameter (ParameterId id, int selectedDrum, int& track, int& lane) noexcept
{
    if (IsSelectedDrumId (id))
    {
        if (selectedDrum < 0 || selectedDrum >= trackCount)
            return false;
        track = selectedDrum;
        // The id test above bounds the index, so the table needs one entry for each id from
        // selectedDrumVolume to selectedDrumSend2, in that order.
        lane = selectedDrumLanes[id - selectedDrumVolume];
        return true;
    }
    for (const auto& range : trackRanges)
    {
        if (id >= range.first && id < range.first + trackCount)
        {
            track = id - range.first;
            lane = range.lane;
            return true;
        }
    }
    const int knobsPerTrack = effectKnobCount * trackCount;
    if (id >= insertEffect1Knob && id < insertEffect1Knob + knobsPerTrack)
    {
        track = (id - insertEffect1Knob) / effectKnobCount;
        lane = PatternStep::firstFx1Lane + (id - insertEffect1Knob) % effectKnobCount;
        return true;
    }
    if (id >= insertEffect2Knob && id < insertEffect2Knob + knobsPerTrack)
    {
        track = (id - insertEffect2Knob) / effectKnobCount;
        lane = PatternStep::firstFx2Lane + (id - insertEffect2Knob) % effectKnobCount;
        return true;
    }
    return false;
}

// Lanes before the effect lanes are grouped by lane, effect lanes by track. With 16 tracks, lane 3
// of track 5 lies 3 * 16 + 5 = 53 past automationLaneValue.
ParameterId LanePlayer::LaneValueParameter (int track, int lane) noexcept
{
    if (lane < PatternStep::firstFx1Lane)
        return automationLaneValue + laneValueStride * lane + track;
    if (lane < PatternStep::firstFx2Lane)
        return insertEffect1Automation + effectKnobCount * track + (lane - PatternStep::firstFx1Lane);
    return insertEffect2Automation + effectKnobCount * track + (lane - PatternStep::firstFx2Lane);
}

void LanePlayer::Publish (SequencerKernel& kernel, int track, uint32_t mask) noexcept
{
    playing[track] = mask;
    kernel.PostInternalEvent (SequencerKernel::MakeParameterEvent (lanesPlaying + track), (float) mask);
}

void LanePlayer::Play (const SequencerPlayState& play, const SequencerPattern& pattern, SequencerKernel& kernel,
                       double oldFraction, double newFraction) noexcept
{
    const int n = play.laneInterpolationSteps > 0 ? play.laneInterpolationSteps : 1;
    const int fineOld = SequencerMath::ToInt (4.0 * oldFraction * n);
    const int fineNew = SequencerMath::ToInt (4.0 * newFraction * n);
    // Nothing is posted while the position stays within one interpolation step; the first block
    // plays regardless, so the lanes get their starting values.
    if (! play.firstBlock && fineOld == fineNew)
        return;

    const int length = play.length;
    // For n = 4 and newFraction = 0.3125 the fine position is 5, which gives c = 1, sub-step l = 1
    // and a weight of 0.25 towards the next sub-step.
    const int c = fineNew % n;
    const int l = std::min (SequencerMath::ToInt (4.0 * newFraction), subSteps - 1);
    const float weight = (float) c / (float) n;

    int e = SequencerMath::IsOn (kernel.GetParameter (automationLoopFree)) ? play.currentStep : play.loopStep;
    // In the second half of a step the counter is taken to name the coming step already, so one is
    // subtracted. In a pattern of 16 steps, step 0 at fraction 0.75 becomes -1 and wraps to 15.
    if (newFraction >= 0.5)
        e -= 1;
    e = SequencerMath::Wrap (e, length);
    const int nextStep = SequencerMath::Wrap (e + 1, length);
    const int now = SubStepIndex (e, l);
    const int span = length * subSteps;

    for (int t = 0; t < trackCount; ++t)
    {
        const PatternStep* step = pattern.GetStep (play.bank, play.pattern, t, e);
        if (step == nullptr)
            continue;
        const PatternStep* following = l == subSteps - 1 ? pattern.GetStep (play.bank, play.pattern, t, nextStep) : step;
        const uint64_t present = step->GetLaneMask() & PatternStep::laneMaskBits;
        uint32_t mask = playing[t];

        for (int q = 0; q < laneCount; ++q)
        {
            if (recording[t][q] != 0)
            {
                // The distance is circular, so the hold survives the pattern's end. With a span of
                // 64 and the last write at 62, position 1 is 3 away and still muted; position 2 is
                // 4 away and plays again in this same pass.
                const int since = SequencerMath::Wrap (now - SubStepIndex (lastStep[t][q], lastSubStep[t][q]), span);
                if (since < recordingHoldSubSteps)
                    continue;
                recording[t][q] = 0;
            }
            if ((present & (uint64_t (1) << q)) == 0)
                continue;

            // The mask has 32 bits, so lane 33 shares bit 1 with lane 1.
            const uint32_t bit = uint32_t (1) << (q % 32);
            if (SequencerMath::IsOn (kernel.GetParameter (laneEnable + ParameterIds::laneCount * t + q)))
            {
                const float u = step->GetValue (q, l);
                const float v = l < subSteps - 1 ? step->GetValue (q, l + 1) : following->GetValue (q, 0);
                // An exact sub-step needs only its own value, while a position in between needs
                // both neighbours. Before an unset sub-step nothing more is posted.
                if (u != PatternStep::unsetValue && (v != PatternStep::unsetValue || c == 0))
                {
                    mask |= bit;
                    // With u = 0.2, v = 0.6 and a weight of 0.25 this gives 0.15 + 0.15 = 0.3.
                    const float value = c == 0 ? u : weight * v + (1.0f - weight) * u;
                    kernel.PostInternalEvent (SequencerKernel::MakeParameterEvent (LaneValueParameter (t, q)), value);
                }
            }
            else
            {
                mask &= ~bit;
            }
        }

        if (mask != playing[t])
            Publish (kernel, t, mask);
    }
}

void LanePlayer::Record (const SequencerPlayState& play, SequencerPattern& pattern, const SequencerKernel& kernel,
                         ParameterId id, float value) noexcept
{
    if (! SequencerMath::IsOn (kernel.GetParameter (record)))
        return;
    // Selected-drum ids are exempt from the hostCount limit.
    if ((id >= hostCount || play.loopStep < 0) && ! IsSelectedDrumId (id))
        return;

    // The parameter runs from 0 to 1 over drums 0 to 15, so 0.2 selects drum 3.
    const int drum = SequencerMath::Round (kernel.GetParameter (selectedDrum) * 15.0);
    int track = 0, lane = 0;
    if (! LaneOfParameter (id, drum, track, lane))
        return;

    // Position inside the step's grid period: the lanes play sub-step l of the
    // grid step at or before the position, so that is where a live move goes.
    const double steps = play.position * play.stepsPerBeat;
    const double fraction = SequencerMath::Frac (steps);
    int subStep = std::min (SequencerMath::ToInt (fraction * 4.0), subSteps - 1);
    if (lane == PatternStep::firstInstrumentLane)
    {
        // Only the assignableKnob1 range maps to this lane, so the offset from id reaches the mode
        // of the same track.
        const int mode = SequencerMath::ToInt (kernel.GetParameter (id + assignableModeOffset));
        if (mode == 1 || mode == 2)
            subStep = 0;  // a pitch lane holds one value per step
    }
    const int length = play.length;
    // Same correction as in Play: at fraction 0.75 with loopStep 6 the value goes to step 5.
    const int gridStep = SequencerMath::Wrap (play.loopStep - (fraction >= 0.5 ? 1 : 0), length);

    pattern.SetLaneValue (play.bank, play.pattern, track, gridStep, lane, subStep, value);

    if (recording[track][lane] != 0)
    {
        // The sub-steps passed over since the last write held the knob still: unset them.
        const int span = length * subSteps;
        const int from = SubStepIndex (lastStep[track][lane], lastSubStep[track][lane]);
        // A last write at 62 and a new one at 1 in a span of 64 give a gap of 3, so 63 and 0 are
        // unset. A second write to the same sub-step gives 0 and clears nothing.
        const int gap = SequencerMath::Wrap (SubStepIndex (gridStep, subStep) - from, span);
        for (int k = 1; k < gap; ++k)
        {
            const int index = SequencerMath::Wrap (from + k, span);
            pattern.SetLaneValue (play.bank, play.pattern, track, index / subSteps, lane, index % subSteps, PatternStep::unsetValue);
        }
    }

    // Stored only now because the gap above is measured from the previous position.
    lastStep[track][lane] = (uint8_t) gridStep;
    lastSubStep[track][lane] = (uint8_t) subStep;
    lastValue[track][lane] = value;
    recording[track][lane] = 1;
}

// The last positions may stay, as they are read only while a lane's flag is set. The next write to
// a lane therefore unsets no gap.
void LanePlayer::ClearRecording() noexcept
{
    for (auto& row : recording)
        for (auto& flag : row)
            flag = 0;
}
} // namespace NORVELL_VEXEL
