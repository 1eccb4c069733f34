#pragma once

#include "VXD/parameters/ParameterId.h"
#include "VXD/formats/PatternStep.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class SequencerKernel;
class SequencerPattern;
struct SequencerPlayState;

/** The 36 automation lanes of each track: plays the stored sub-step values
    into the lanes' value parameters (interpolated inside a sub-step) and
    records live parameter moves into the playing pattern. While a lane is
    being recorded it is not played, so a knob held by the user is not fought
    by its own recording. */
class LanePlayer
{
public:
    static constexpr int trackCount = ParameterIds::trackCount;
    static constexpr int laneCount = PatternStep::laneCount;
    static constexpr int subSteps = PatternStep::subStepCount;

    /** Lane playback for a block whose position in steps moved from fractional
        part `oldFraction` to `newFraction`. */
    void Play (const SequencerPlayState& play, const SequencerPattern& pattern, SequencerKernel& kernel,
               double oldFraction, double newFraction) noexcept;

    /** A parameter moved while recording: writes it into the lane it drives. */
    void Record (const SequencerPlayState& play, SequencerPattern& pattern, const SequencerKernel& kernel,
                 ParameterId id, float value) noexcept;

    /** Forgets every live recording in progress. */
    void ClearRecording() noexcept;

    /** The lanes of `track` that are playing (bit q mod 32 for lane q), as
        published in the track's lanes-playing parameter. */
    uint32_t GetPlayingMask (int track) const noexcept { return playing[track]; }
    bool IsRecording (int track, int lane) const noexcept { return recording[track][lane] != 0; }

    /** The (track, lane) a recorded parameter drives; false for every other id.
        The selected-drum ids act on the drum `selectedDrum` (0 to 15). */
    static bool LaneOfParameter (ParameterId id, int selectedDrum, int& track, int& lane) noexcept;
    /** The parameter that carries the played value of a float lane. */
    static ParameterId LaneValueParameter (int track, int lane) noexcept;

private:
    void Publish (SequencerKernel& kernel, int track, uint32_t mask) noexcept;

    uint8_t recording[trackCount][laneCount] {};
    uint8_t lastStep[trackCount][laneCount] {};
    uint8_t lastSubStep[trackCount][laneCount] {};
    float lastValue[trackCount][laneCount] {};
    uint32_t playing[trackCount] {};
};
} // namespace NORVELL_VEXEL
