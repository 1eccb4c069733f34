#pragma once

#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/PadNote.h"
#include "SequencerTrackState.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class SequencerKernel;
class SequencerPattern;
struct SequencerPlayState;

/** Prepares, at every step start, the notes each of the 16 tracks plays in the
    step (velocity, accent, offset inside the step, repeats), and fires them
    block by block as note-ons on note 60 + track, each followed 31 blocks later
    by its note-off, or sooner by the next note of its track. */
class StepScheduler
{
public:
    static constexpr int trackCount = ParameterIds::trackCount;
    static constexpr uint8_t firstNote = PadNote::first;
    static constexpr uint8_t noteOnStatus = 0x90;
    static constexpr uint8_t noteOffStatus = 0x80;
    static constexpr uint8_t accentVelocity = 127;
    /** A note's off counter is shifted once per block; this bit means 31 blocks. */
    static constexpr uint32_t noteOffBit = 0x80000000u;

    /** Every track: no notes pending. */
    void ClearTracks() noexcept;

    /** The notes of `step` for every track; clears the step instead on a track
        whose erase flag is set. */
    void PrepareStep (const SequencerPlayState& play, SequencerPattern& pattern, const SequencerKernel& kernel, int step) noexcept;

    /** Note-offs that are due, then the note-ons whose time is this block. */
    void FireNotes (const SequencerPlayState& play, SequencerKernel& kernel) noexcept;

    /** A live or rolled note replaces the rest of the track's notes in this step. */
    void ClearPendingTriggers (int track) noexcept;

    void SetEraseFlag (int track, bool on) noexcept;
    void ClearEraseFlags() noexcept;
    bool GetEraseFlag (int track) const noexcept { return track >= 0 && track < trackCount && eraseFlags[track] != 0; }

    const SequencerTrackState& GetTrack (int track) const noexcept { return tracks[track]; }
    uint32_t GetNoteOffCounter (int track) const noexcept { return noteOffCounters[track]; }

    /** Velocity of a note of the step: accented notes play at full velocity. */
    static uint8_t NoteVelocity (const SequencerTrackState& track) noexcept { return track.accent != 0 ? accentVelocity : track.velocity; }

private:
    SequencerTrackState tracks[trackCount];
    uint32_t noteOffCounters[trackCount] {};
    uint8_t eraseFlags[trackCount] {};
};
} // namespace NORVELL_VEXEL
