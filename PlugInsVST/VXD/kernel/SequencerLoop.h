#pragma once

namespace NORVELL_VEXEL
{
class SequencerKernel;

/** The loop of the live performance section: a window of the pattern, half the
    pattern halved by the loop size, placed by the loop position, inside which
    the sequencer keeps playing while the transport runs on. */
class SequencerLoop
{
public:
    /** Halvings of half the pattern at most: below that the window is one step. */
    static constexpr int maxHalvings = 16;

    /** At a step start: whether the loop is on and, if so, the step to play
        for `currentStep` and the loop's first step. */
    static bool ComputeLoopStep (const SequencerKernel& kernel, int length, int currentStep, int& loopStep, int& loopStart) noexcept;

    /** After a length change: keeps the loop's absolute size (parameters loop
        divisions and, unless `keepSize`, loop size), then places it. */
    static void Recompute (SequencerKernel& kernel, int length, bool keepSize, int reportedStep, int loopStart) noexcept;

    /** Sets the loop position parameter from the reported step (when it is
        to be used or the loop does not move freely) or from the loop start. */
    static void UpdatePosition (SequencerKernel& kernel, int length, bool useCurrent, int reportedStep, int loopStart) noexcept;
};
} // namespace NORVELL_VEXEL
