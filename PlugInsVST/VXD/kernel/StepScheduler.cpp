/*
 * Turns the stored step of each track into a list of block numbers, then plays the notes as those
 * blocks come round. ClearTracks has to run before PrepareStep, which fills the triggers but does
 * not reset the index of the next one to fire. FireNotes then has to run for each block, because a
 * trigger matches its exact block only and the note-off counters advance by one per call. Erase
 * flags make PrepareStep wipe the stored step where it would otherwise schedule it.
 */
#include "StepScheduler.h"

#include "SequencerKernel.h"
#include "SequencerMath.h"
#include "SequencerPattern.h"
#include "SequencerPlayState.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
    constexpr float shiftScale = 1.0f / 255.0f;

    bool LaneEnabled (const SequencerKernel& kernel, int track, int lane) noexcept
    {
        // The enable parameters lie track by track, laneCount of them for each track.
        return SequencerMath::IsOn (kernel.GetParameter (ParameterIds::laneEnable + ParameterIds::laneCount * track + lane));
    }
} // namespace

void StepScheduler::ClearTracks() noexcept
{
    // Note-off counters are left alone, so a note already sounding still gets its note-off.
    for (auto& track : tracks)
        track.Clear();
}

void StepScheduler::PrepareStep (const SequencerPlayState& play, SequencerPattern& pattern, const SequencerKernel& kernel, int step) noexcept
{
    const int stepBlocks = play.stepBlocks;

    for (int t = 0; t < trackCount; ++t)
    {
        if (eraseFlags[t] != 0)
        {
            // The track keeps its old velocity here; it stays silent because ClearTracks has
            // emptied its triggers.
            pattern.ClearStep (play.bank, play.pattern, t, step);
            continue;
        }

        SequencerTrackState& track = tracks[t];
        const PatternStep* record = pattern.GetStep (play.bank, play.pattern, t, step);
        if (record == nullptr)
        {
            track.velocity = 0;
            continue;
        }

        // A byte written past the MIDI range still plays as the loudest note.
        const int scaled = SequencerMath::ToInt (std::min ((int) record->velocity, (int) PatternStep::maxVelocity) * (double) play.velocityScale);
        // Velocity 100 at scale 0.5 plays as 50. A quiet note can scale down to 0 and is then
        // skipped as if the step were empty.
        track.velocity = (uint8_t) std::clamp (scaled, 0, (int) PatternStep::maxVelocity);
        track.accent = record->accent != 0 ? 1 : 0;
        if (track.velocity == 0)
            continue;

        // The position byte counts from the grid (128), which is the step's centre block.
        int j = stepBlocks / 2 + SequencerMath::ToInt ((record->shift - PatternStep::gridShift) * shiftScale * (float) stepBlocks);
        // In a step of 40 blocks, shift 192 gives 20 + 10 = 30, while shift 0 gives 20 - 20 = 0
        // and is raised to 1.
        j = std::max (j, 1);
        // Applied after the lower limit, so in a step of one block the note lands on block 0.
        if (j >= stepBlocks)
            j = std::max (stepBlocks - 1, 0);
        // With the shift lane off the note sits on the centre. In the first block after a start,
        // only a note placed before the centre is moved there; a later one keeps its place.
        if (! LaneEnabled (kernel, t, PatternStep::shiftLane) || (play.firstBlock && stepBlocks / 2 > j))
            j = stepBlocks / 2;
        // Offsets count from the centre; it moves to the block of the grid point.
        j = std::min (j + play.gridCorrection, std::max (stepBlocks - 1, 0));

        const int repeats = LaneEnabled (kernel, t, PatternStep::repeatLane) ? pattern.GetRepeat (*record) : 0;
        // Repeats share the blocks left after the note: with 40 blocks, j 20 and 3 repeats, 19 / 3
        // = 6 gives blocks 20, 26, 32 and 38, all inside the step.
        const int spacing = repeats > 0 ? (stepBlocks - j - 1) / repeats : 0;
        track.repeatCount = (uint8_t) repeats;
        for (int k = 0; k <= repeats; ++k)
            track.triggers[k] = (double) (k * spacing + j);
    }
}

void StepScheduler::FireNotes (const SequencerPlayState& play, SequencerKernel& kernel) noexcept
{
    for (int t = 0; t < trackCount; ++t)
    {
        const auto note = (uint8_t) (firstNote + t);

        // A note-on sets the counter to 1 and each call shifts that bit up by one, so the bit's
        // position in noteOffBit is the note's length in calls. An idle counter stays 0.
        noteOffCounters[t] <<= 1;
        if (noteOffCounters[t] == noteOffBit)
        {
            noteOffCounters[t] = 0;
            kernel.PostInternalEvent (SequencerKernel::MakeNoteEvent (SequencerKernel::sequencerNoteEvent, noteOffStatus, note, 0), 1.0f);
        }

        SequencerTrackState& track = tracks[t];
        if (track.velocity == 0 || track.repeatIndex > track.repeatCount || track.repeatIndex >= SequencerTrackState::triggerCount)
            continue;
        const double when = track.triggers[track.repeatIndex];
        if (when == SequencerTrackState::noTrigger || SequencerMath::ToInt (when) != play.blockInStep)
            continue;

        // A note that comes before the last one's note-off ends it first: every
        // note-on gets its own note-off, so no note is left held.
        if (noteOffCounters[t] != 0)
            kernel.PostInternalEvent (SequencerKernel::MakeNoteEvent (SequencerKernel::sequencerNoteEvent, noteOffStatus, note, 0), 1.0f);
        kernel.PostInternalEvent (SequencerKernel::MakeNoteEvent (SequencerKernel::sequencerNoteEvent, noteOnStatus, note, NoteVelocity (track)), 1.0f);
        // Restarting the count also discards the previous note's, whose note-off has just been
        // sent.
        noteOffCounters[t] = 1;
        ++track.repeatIndex;
    }
}

void StepScheduler::ClearPendingTriggers (int track) noexcept
{
    // Triggers that have already fired are kept, and the sounding note still ends through its
    // counter.
    if (track >= 0 && track < trackCount)
        tracks[track].ClearPending();
}

void StepScheduler::SetEraseFlag (int track, bool on) noexcept
{
    // The flag stays set across steps, so each PrepareStep erases one more step until it is
    // cleared.
    if (track >= 0 && track < trackCount)
        eraseFlags[track] = on ? 1 : 0;
}

void StepScheduler::ClearEraseFlags() noexcept
{
    for (auto& flag : eraseFlags)
        flag = 0;
}
} // namespace NORVELL_VEXEL
