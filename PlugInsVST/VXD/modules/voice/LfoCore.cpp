/*
 * Produces a periodic or random modulation signal, one output value per Step. Step first takes the
 * value for the chosen shape, then advances the cycle position and sets the restart and high flags
 * for the next Step, and finally applies delay, fade and amplitude. Value, position and flags
 * carry over between calls, and Reset puts them at the start of a cycle.
 */
#include "LfoCore.h"

#include "LfoWords.h"
#include "VoiceDsp.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/handlers/ModuleStateWords.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr float minimumRate = 0.001f;
} // namespace

void LfoCore::Reset() noexcept
{
    restart = 0;
    high = 1;
    delayDone = 1;
    value = -0.5f;
    elapsed = 0.0f;
    position = 0.0f;
    phase = 0.0f;
    sampleCounter = 0;
    fadeIncrement = 0.0f;
    fade = 0.0f;
}

float LfoCore::ComputeRate (const Inputs& inputs, const ModuleStateWords& block, float tempo) noexcept
{
    float rate = block.GetFloat (LfoWords::rate);
    if (block.GetFloat (LfoWords::syncToTempo) != 0.0f)
    {
        const float division = block.GetFloat (LfoWords::syncedDivision);
        // A negative division means beats per cycle, a positive one cycles per beat: at tempo 120,
        // -4 gives 0.5 and 4 gives 8.
        rate = division < 0.0f ? -(tempo / (division * 60.0f)) : division * tempo / 60.0f;
    }
    const bool fast = block.GetFloat (LfoWords::rateRange) == LfoWords::fastRateRange;
    const float base = fast ? 32.0f : 256.0f;
    const float ceiling = fast ? 800.0f : 50.0f;
    if (inputs.rateConnected)
        rate *= std::pow (base, inputs.rate);
    // The negated test also catches NaN, which a plain less-than would let through.
    if (! (rate >= minimumRate))
        rate = minimumRate;
    return std::min (rate, ceiling);
}

void LfoCore::Step (const Inputs& inputs, const ModuleStateWords& block, const KernelGlobals& globals) noexcept
{
    const float rate = ComputeRate (inputs, block, globals.tempo);
    const float blockSeconds = globals.blockSeconds;
    float width = block.GetFloat (LfoWords::width);
    if (inputs.widthConnected)
        width += inputs.width * 0.5f;
    // Keeps width and 1 - width above zero, as the triangle divides by both.
    width = std::clamp (width, 0.01f, 0.99f);
    const float amplitude = inputs.amplitudeConnected ? inputs.amplitude : 1.0f;

    switch (block.GetInt (LfoWords::shape))
    {
        case ramp:
            value = restart != 0 ? -0.5f : value + rate * blockSeconds;
            break;
        case square:
            value = high != 0 ? 0.5f : -0.5f;
            break;
        case sine:
            phase += VoiceDsp::twoPi * rate * 32.0f / globals.sampleRate;
            if (phase >= VoiceDsp::twoPi)
                phase -= VoiceDsp::twoPi;  // keeps the phase precise over long notes
            value = 0.5f * std::sin (phase);
            break;
        case triangle:
            // Each leg covers a height of 1: with rate 2 and width 0.25 it climbs 8 per second for
            // 0.125 s, then falls 2.67 per second for 0.375 s.
            if (restart != 0)
                value = -0.5f;
            else if (high != 0)
                value += rate / width * blockSeconds;
            else
                value -= rate / (1.0f - width) * blockSeconds;
            break;
        case randomStep:
        case randomStepToo:
            if (restart != 0 || sampleCounter > (int32_t) (globals.sampleRate / rate))
            {
                value = VoiceDsp::NoiseSample (noise) * 0.5f;
                sampleCounter = 0;
            }
            break;
        default:
            break;
    }

    position += rate * blockSeconds;
    if (position >= 1.0f)
    {
        restart = 1;
        high = 1;
        // Keeps the overshoot, so that stepping in whole blocks does not slow the cycle.
        position -= 1.0f;
    }
    else
    {
        restart = 0;
    }
    if (position >= width)
        high = 0;
    sampleCounter += VoiceDsp::blockFrames;

    elapsed += (float) VoiceDsp::blockFrames * globals.millisecondsPerFrame;
    const float delay = block.GetFloat (LfoWords::delay);
    const float fadeIn = block.GetFloat (LfoWords::fadeIn);
    if (elapsed < delay)
    {
        fade = 0.0f;
        delayDone = 0;
    }
    else if (delayDone == 0)
    {
        // The first block after the delay starts a new cycle.
        delayDone = 1;
        // Set after the position update, which would otherwise clear it, so the next Step sees it.
        // The fade is still 0 in this block.
        restart = 1;
        high = 1;
        fadeIncrement = 0.0f;
    }
    else if (fadeIn > 0.0f && fade < 0.98f)
    {
        // Each step covers a fixed share of what is left to 1, so the fade alone would only creep
        // towards it; from 0.98 on, the last branch sets it to 1.
        fadeIncrement = (1.0f - std::exp (-32000.0f / (globals.sampleRate * fadeIn))) * (1.0f - fade);
        fade += fadeIncrement;
    }
    else
    {
        fade = 1.0f;
    }
    output = fade * value * amplitude;
}

} // namespace NORVELL_VEXEL
