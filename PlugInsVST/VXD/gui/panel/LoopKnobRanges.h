#pragma once

namespace NORVELL_VEXEL
{
/** The steps of the sequencer section's two loop knobs. The loop size knob
    offers the pattern's loop sizes (3140 of them; one or none leaves it
    fixed at 0); the loop position knob offers the positions the loop can
    take in the pattern: one step apart (107 above 0) or one loop size
    apart, the loop being half the pattern halved once per size step. */
class LoopKnobRanges
{
public:
    struct Ranges
    {
        bool sizeFixed = true;
        double sizeInterval = 0.0;
        /** False when the pattern's length is unknown: the position knob keeps its range. */
        bool positionKnown = false;
        double positions = 1.0;
        double loopSize = 0.0;
        double PositionInterval() const noexcept { return 1.0 / positions; }
    };

    /** `length` the pattern's steps, `sizes` the integer part of 3140, `divide` 106, `moveMode` 107. */
    static Ranges Compute (int length, int sizes, float divide, float moveMode) noexcept;

    LoopKnobRanges() = delete;
};

} // namespace NORVELL_VEXEL
