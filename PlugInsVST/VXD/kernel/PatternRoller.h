#pragma once

#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/PadNote.h"
#include <cstdint>

namespace NORVELL_VEXEL
{
class SequencerKernel;
class StepScheduler;
struct SequencerPlayState;

/** Note repeat from held pads: while a pad is held and the roller is active,
    its track plays a note every roll interval (1 to 8 notes per beat, straight,
    swung or in triplets), optionally ramping its velocity up from a soft start.
    It keeps its own clock, which follows the transport while playing and runs
    on at the step rate while stopped. Times are in steps inside the pattern. */
class PatternRoller
{
public:
    static constexpr int trackCount = ParameterIds::trackCount;
    static constexpr uint8_t firstNote = PadNote::first;
    static constexpr int fractionsPerStep = 64;
    static constexpr uint8_t rampStartVelocity = 5;
    static constexpr uint8_t maxVelocity = 127;

    /** Once per block while the roller is active. */
    void Run (const SequencerPlayState& play, SequencerKernel& kernel, StepScheduler& scheduler) noexcept;

    /** A pad note or pressure offered to the roller; true when the roller takes
        the note (a newly held pad only rolls while the roller is active). */
    bool OnNote (const SequencerPlayState& play, const SequencerKernel& kernel, uint8_t status, uint8_t note, uint8_t velocity) noexcept;

    bool IsHeld (int track) const noexcept { return tracks[track].held != 0; }
    uint8_t GetRollVelocity (int track) const noexcept { return tracks[track].velocity; }
    double GetRollTime() const noexcept { return rollTime; }

private:
    struct Track
    {
        uint8_t held = 0;
        uint8_t startPending = 0;
        uint8_t phase = 0;           // triplet phase 0 to 2
        uint8_t velocity = 0;
        double lastTime = 0.0;       // time of the last roll note
        double startTime = 0.0;      // time of the first roll note
    };

    static bool Passed (double from, double to, double time) noexcept;
    static double Quantise (double time) noexcept;
    bool IsActive (const SequencerKernel& kernel) const noexcept;
    void UpdateClock (const SequencerPlayState& play) noexcept;
    void PostNote (SequencerKernel& kernel, StepScheduler& scheduler, int track, uint8_t velocity) noexcept;

    Track tracks[trackCount];
    double interval = 0.0;           // roll interval in steps
    bool triplet = false;
    bool swing = false;
    bool rampActive = false;
    double alternation = 0.0;        // swung interval of the next note
    double tripletLong = 0.0;
    double tripletShort = 0.0;
    double rollPosition = 0.0;       // the roller's own position in beats
    int rollStep = 0;
    int rollFraction = 0;
    double rollTime = 0.0;           // rollStep + rollFraction / 64
    double previousRollTime = 0.0;
    int length = 16;
};
} // namespace NORVELL_VEXEL
