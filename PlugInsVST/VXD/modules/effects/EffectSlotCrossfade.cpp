/*
 * Keeps three linear fades as shares from 0 to 1, which all move by one step per sample. The const
 * channel methods only read the shares, so both channels of a block get the same ramp. EndBlock
 * then moves the shares on and must come once, after both channels.
 */
#include "EffectSlotCrossfade.h"

#include "VXD/modules/runtime/PortBuffer.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
void EffectSlotCrossfade::Prepare (float sampleRate) noexcept
{
    // At 48000 Hz the length is 480 samples; a rate of zero or less gets 441.
    const float length = sampleRate > 0.0f ? std::round (sampleRate * seconds) : 441.0f;
    step = 1.0f / std::max (length, (float) PortBuffer::blockFrames);
}

// Turning back with 0.3 of the effect still heard makes the dry path the one left, at 0.7, so the
// output doesn't jump.
void EffectSlotCrossfade::Cross (bool leavingTheEffect) noexcept
{
    // A switch back during a crossfade turns it round from where it stands.
    leaving = leaving > 0.0f && leavingEffect != leavingTheEffect ? 1.0f - leaving : 1.0f;
    leavingEffect = leavingTheEffect;
}

void EffectSlotCrossfade::Arrive() noexcept
{
    Clear();
    arriving = true;
}

void EffectSlotCrossfade::Clear() noexcept
{
    leaving = 0.0f;
    leavingEffect = false;
    entering = 1.0f;
    carried[0] = carried[1] = 0.0f;
    carrying = 0.0f;
    arriving = false;
}

bool EffectSlotCrossfade::TakeArrival() noexcept
{
    const bool arrived = arriving;
    arriving = false;
    return arrived;
}

void EffectSlotCrossfade::CrossChannel (float* taken, const float* left, int frameCount) const noexcept
{
    for (int i = 0; i < frameCount; ++i)
    {
        const float share = std::max (0.0f, leaving - (float) i * step);
        taken[i] += share * (left[i] - taken[i]);
    }
}

float EffectSlotCrossfade::WetShare (int i) const noexcept
{
    return std::min (1.0f, entering + (float) i * step);
}

// With a previous sample of 0.5 and a new first sample of 0.2 the departure is 0.3, so
// CarryChannel makes the first output 0.5 again.
void EffectSlotCrossfade::BeginCarry (int channel, float previous, const float* samples, int frameCount) noexcept
{
    carried[channel & 1] = frameCount > 0 && std::isfinite (previous) ? previous - samples[0] : 0.0f;
    carrying = 1.0f;
}

void EffectSlotCrossfade::CarryChannel (int channel, float* samples, int frameCount) const noexcept
{
    const float departure = carried[channel & 1];
    if (carrying <= 0.0f || departure == 0.0f)
        return;  // untouched: a zero keeps its sign
    for (int i = 0; i < frameCount; ++i)
        samples[i] += departure * std::max (0.0f, carrying - (float) i * step);
}

void EffectSlotCrossfade::EndBlock (int frameCount) noexcept
{
    const float moved = (float) frameCount * step;
    leaving = std::max (0.0f, leaving - moved);
    entering = std::min (1.0f, entering + moved);
    carrying = std::max (0.0f, carrying - moved);
}

} // namespace NORVELL_VEXEL
