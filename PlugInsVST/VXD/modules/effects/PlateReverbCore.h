#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;

/** The values one sample of the plate core reads. */
struct PlateReverbControls
{
    float roomSize = 0.0f;   // smoothed
    float wet = 0.0f;        // smoothed
    float preDelay = 0.0f;
    float lowCut = 0.0f;
    float highCut = 0.0f;
    float damp = 0.0f;
    float stereo = 0.0f;
};

/** The plate reverb's core: a one-second pre-delay, a 15 ms input diffuser,
    a high-cut and a low-cut stage, five pairs of damped combs whose read
    positions wander with slow random modulators, and two chains of six
    allpasses (left fed by the A combs, right by the B combs). Every length
    follows the sample rate given at Init; the lines live in memory the owner
    hands over. Randomness comes from the engine's own 15-bit generator. */
class PlateReverbCore
{
public:
    static constexpr int combPairs = 5;
    static constexpr int allpassStages = 6;

    /** The floats the lines need at `rate`. */
    static int64_t GetMemoryFloats (float rate) noexcept;

    /** Lays the lines out in `memory` (`capacity` floats, cleared where used) for
        `rate` and starts every modulator. False when they do not fit. */
    bool Init (float rate, float* memory, int64_t capacity, KernelGlobals* random) noexcept;

    /** One sample: the wet pair from the dry pair. */
    void Step (float left, float right, const PlateReverbControls& controls, float& wetLeft, float& wetRight) noexcept;

private:
    struct Line
    {
        float* samples = nullptr;
        int32_t length = 0;
        int32_t write = 0;

        /** The allpass-interpolated read at position q (see the comb). */
        float ReadInterpolated (float q, float& previous) const noexcept;
        void Push (float value) noexcept;
    };

    struct Modulator
    {
        uint32_t counter = 0;
        float target = 0.0f;
        float value = 0.0f;
        int32_t period = 1;
    };

    struct Comb
    {
        Line line;
        float gain = 0.0f;
        float interpolation = 0.0f;
        float damped = 0.0f;
        Modulator modulator;
    };

    /** Two one-pole sections in series, coefficients cached for one cutoff value. */
    struct FilterStages
    {
        float cutoff = -1.0f;
        float k = 0.0f;
        float p = 0.0f;
        float input[2] {};
        float output[2] {};

        float Run (float x, float value, float scale) noexcept;
    };

    float NextRandom() noexcept;
    int32_t NextPeriod() noexcept;
    float RunComb (Comb& comb, float input, float damping, float feedback, float position, float roomFeedback) noexcept;

    KernelGlobals* random = nullptr;
    float cutoffScale = 1.0f;
    Line preDelay;
    Line diffuser;
    float diffuserInterpolation = 0.0f;
    FilterStages highCut;
    FilterStages lowCut;
    Comb combsA[combPairs];
    Comb combsB[combPairs];
    Line allpassLeft[allpassStages];
    Line allpassRight[allpassStages];
};

} // namespace NORVELL_VEXEL
