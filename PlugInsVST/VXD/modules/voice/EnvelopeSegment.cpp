/*
 * Runs one envelope segment: Start stores the end points and resets progress, and each Next
 * advances one step and returns the value.
 */
#include "EnvelopeSegment.h"

#include "VoiceDsp.h"

#include <cmath>

namespace NORVELL_VEXEL
{
void EnvelopeSegment::Start (float startValue, float targetValue, float length, float curve) noexcept
{
    target = targetValue;
    start = startValue;
    SetRate (length, curve);
    progress = 0.0f;
}

void EnvelopeSegment::SetRate (float length, float curve) noexcept
{
    // Caps the rate at 1, so that progress never steps past 1.
    rate = length < 1.0f ? 1.0f : 1.0f / length;
    normaliser = 1.0f / (1.0f - std::exp (-curve));
}

float EnvelopeSegment::Next() noexcept
{
    progress = VoiceDsp::Guard ((1.0f - progress) * rate + progress);
    if (IsFinished())
        return target;
    return start + (target - start) * normaliser * progress;
}

} // namespace NORVELL_VEXEL
