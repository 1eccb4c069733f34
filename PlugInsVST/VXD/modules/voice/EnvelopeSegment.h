#pragma once

namespace NORVELL_VEXEL
{
/** One curved segment of an envelope: progress p rises as p' = (1 - p) r + p,
    the value is start + (target - start) n p with n = 1 / (1 - e^-curve), and
    the segment ends when n p reaches 1. A small curve gives an almost straight
    segment, a large one an exponential that completes early. Shared by the
    envelope, the ring modulator and the editor's envelope drawing. */
struct EnvelopeSegment
{
    float progress;
    float start;
    float target;
    float normaliser;
    float rate;

    /** A new segment of about `length` steps from `start` to `target`. */
    void Start (float startValue, float targetValue, float length, float curve) noexcept;
    /** New length and curve; progress, start and target stay. */
    void SetRate (float length, float curve) noexcept;
    /** One step: the new value. */
    float Next() noexcept;
    bool IsFinished() const noexcept { return normaliser * progress >= 1.0f; }
};

} // namespace NORVELL_VEXEL
