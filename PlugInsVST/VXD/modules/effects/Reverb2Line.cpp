/*
 * Implements a ring-buffer delay that moves in groups of four samples. Diffuse, Comb and PreDelay
 * each read the oldest group, overwrite it in place and advance, so the delay equals the ring's
 * length. Peek and Tap leave the position alone, so what they return depends on whether the line
 * has already run for the current group. Make must have succeeded before any of these five is
 * called.
 */
#include "Reverb2Line.h"

#include "EffectMemory.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
bool Reverb2Line::Make (ModuleSlot& owner, float lineGain, int lineLength, int capacity) noexcept
{
    gain = lineGain;
    position = 0;
    memory = EffectMemory::AllocateFloats (owner, capacity);
    allocated = memory != nullptr ? capacity : 0;
    // Rounding down to whole groups (210 becomes 208) lets the position land exactly on the end; a
    // length of 0 is raised to one group.
    length = memory != nullptr ? std::clamp (lineLength / lanes * lanes, lanes, capacity / lanes * lanes) : 0;
    return memory != nullptr;
}

void Reverb2Line::Free (ModuleSlot& owner) noexcept
{
    EffectMemory::FreeFloats (owner, memory, allocated);
    allocated = 0;
    length = 0;
    position = 0;
}

void Reverb2Line::Advance() noexcept
{
    position += lanes;
    if (position >= length)
        position = 0;
}

void Reverb2Line::Diffuse (float (&x)[lanes]) noexcept
{
    float* at = memory + position;
    for (int k = 0; k < lanes; ++k)
    {
        const float d = at[k];
        const float w = x[k] - gain * d;
        at[k] = w;
        x[k] = gain * w + d;
    }
    Advance();
}

void Reverb2Line::Comb (const float (&x)[lanes], float (&y)[lanes]) noexcept
{
    float* at = memory + position;
    for (int k = 0; k < lanes; ++k)
    {
        y[k] = gain * (x[k] + at[k]);
        at[k] = y[k];
    }
    Advance();
}

void Reverb2Line::PreDelay (float (&x)[lanes], float feedback, float feedForward) noexcept
{
    float* at = memory + position;
    for (int k = 0; k < lanes; ++k)
    {
        const float d = at[k];
        const float w = x[k] - feedback * d;
        at[k] = w;
        x[k] = feedForward * w + d;
    }
    Advance();
}

void Reverb2Line::Peek (float (&y)[lanes]) const noexcept
{
    const float* a = memory + position;
    // The newest group lies just behind the position, or at the ring's end when the position is 0.
    const float* b = memory + (position >= lanes ? position - lanes : length - lanes);
    for (int k = 0; k < lanes; ++k)
        y[k] = gain * (b[k] - gain * a[k]) + a[k];
}

float Reverb2Line::Tap (int tap, int lane) const noexcept
{
    // The position has already moved past the group just run, hence the extra `- lanes`. With
    // length 208, position 0, tap 10 and lane 1 this is -13, which wraps to 195.
    int at = (position - lanes - tap + lane) % length;
    if (at < 0)
        at += length;
    return memory[at];
}

void Reverb2Line::Resize (int newLength) noexcept
{
    const int fitted = std::clamp (newLength / lanes * lanes, lanes, allocated / lanes * lanes);
    if (fitted == length || memory == nullptr)
        return;
    // The newly reached part can still hold audio from an earlier, longer setting, which would
    // sound again if it were kept.
    if (fitted > length)
        std::fill (memory + length, memory + fitted, 0.0f);
    length = fitted;
    if (position >= length)
        position = 0;
}

} // namespace NORVELL_VEXEL
