#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
class ModuleStateWords;

/** The oscillator core of the LFO: one value per block with delay and fade-in. */
struct LfoCore
{
    // Shapes.
    static constexpr int ramp = 0;
    static constexpr int square = 1;
    static constexpr int sine = 2;
    static constexpr int triangle = 3;
    static constexpr int randomStep = 4;
    static constexpr int randomStepToo = 5;

    /** The summed modulation of one block and which inputs are connected. */
    struct Inputs
    {
        float amplitude = 0.0f;
        float rate = 0.0f;
        float width = 0.0f;
        bool amplitudeConnected = false;
        bool rateConnected = false;
        bool widthConnected = false;
    };

    int32_t restart;
    int32_t high;
    int32_t delayDone;
    float value;
    float elapsed;        ///< ms since the gate
    float position;       ///< 0..1 in the cycle
    float phase;          ///< sine phase
    int32_t sampleCounter;
    uint32_t noise;
    float fadeIncrement;
    float fade;
    float output;

    /** Restart of a gate: restart 0, high 1, delay done 1, value -0.5, counters and fade 0. */
    void Reset() noexcept;

    /** One block: rate (free or tempo-synced, scaled and clamped), the shape from
        the previous block's flags, the cycle, then delay and fade. */
    void Step (const Inputs& inputs, const ModuleStateWords& block, const KernelGlobals& globals) noexcept;

    /** The rate the next step runs at, in Hz (clamped). */
    static float ComputeRate (const Inputs& inputs, const ModuleStateWords& block, float tempo) noexcept;
};

} // namespace NORVELL_VEXEL
