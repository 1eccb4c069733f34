#pragma once

namespace NORVELL_VEXEL
{
/** The animated state of the row, stepped by the animation thread: the
    position eases towards the target by a fifteenth of the distance per
    step and snaps when close; a bump counts 5 to 100 in steps of 5 and
    stops. Plain state with no lock: the owner guards it. Times are
    milliseconds of one monotonic counter. */
class CoverFlowMotion
{
public:
    static constexpr int framePeriodMs = 20;
    static constexpr int bumpStart = 5;

    /** Applies one pass of the loop at `nowMs`, the time its repaint was asked for. */
    void Step (double nowMs) noexcept;
    /** How long the loop sleeps before its next pass, clamped to 10..100 ms. */
    int SleepMs() const noexcept;
    /** Nothing moves: the position is on the target and no bump runs. */
    bool IsAtRest() const noexcept { return position == (float) target && bump == 0; }

    float position = 0.0f;
    int target = 0;
    int bump = 0;

private:
    double lastPaintMs = 0.0;
    double lastBumpMs = 0.0;
    int lastStepMs = 0;
};

} // namespace NORVELL_VEXEL
