#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;

/** The values a block of the plate core reads (the room size and the wet
    level, smoothed sample by sample, come with the samples). */
struct PlateReverbControls
{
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

    /** The most samples one Process call takes. */
    static constexpr int maximumBlock = 32;

    /** `count` samples (at most maximumBlock): the wet pair from the dry pair,
        with each sample's smoothed room size and wet level. The samples are those of the core run one sample
        after the other, with the generator drawn in the same order: the
        block goes stage by stage (the draws first, then the pre-delay, the
        diffuser and the cut filters, each comb, each allpass), each stage in
        sample order, and each stage reads only what came before it in the
        chain and its own lines. */
    void Process (const float* left, const float* right, const float* roomSizes, const float* wets,
                  const PlateReverbControls& controls, float* wetLeft, float* wetRight, int count) noexcept;

private:
    struct Line
    {
        float* samples = nullptr;
        int32_t length = 0;
        int32_t write = 0;
    };

    struct Modulator
    {
        uint32_t counter = 0;
        float target = 0.0f;
        float value = 0.0f;
        int32_t period = 1;
        /** The counter at which counter % period next comes to 0 (a new target is drawn). */
        uint32_t nextDraw = 0;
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

        /** The coefficients for `value`, worked out when it changed. */
        void SetCutoff (float value, float scale) noexcept;

        float Run (float x) noexcept
        {
            for (int s = 0; s < 2; ++s)
            {
                const float y = (x + input[s]) * p - k * output[s];
                input[s] = x;
                output[s] = y;
                x = y;
            }
            return x;
        }
    };

    static constexpr int combCount = 2 * combPairs;

    /** Each comb's reads, writes and weights over a block, sample by sample. */
    struct CombSchedule
    {
        alignas (16) float weights[combCount][maximumBlock];
        alignas (16) float dampings[combCount][maximumBlock];
        alignas (16) float keeps[combCount][maximumBlock];  // 1 - damping
        alignas (16) int32_t first[combCount][maximumBlock];
        alignas (16) int32_t second[combCount][maximumBlock];
        alignas (16) int32_t writes[combCount][maximumBlock];
    };

    /** What a block's stages share, sample by sample. */
    struct BlockValues
    {
        int count = 0;
        float noise[maximumBlock];
        float damping[combCount][maximumBlock];   // the combs' draws, A0, B0, A1, ...
        float targets[combCount][maximumBlock];   // the modulators' targets after their draws
        float modulations[combCount][maximumBlock]; // the modulators' glides
        float feedback[maximumBlock];             // fb
        float combFeedback[maximumBlock];         // 0.97 fb
        float highPassed[maximumBlock];
        float combOutputs[combCount][maximumBlock];
        float chains[2][maximumBlock];
        CombSchedule schedule;
    };

    float NextRandom() noexcept;
    int32_t NextPeriod() noexcept;
    Comb& CombAt (int c) noexcept { return c % 2 == 0 ? combsA[c / 2] : combsB[c / 2]; }
    void DrawBlock (BlockValues& block) noexcept;
    void DrawBlockWithoutTargets (BlockValues& block, uint32_t& state) noexcept;
    /** Comb c's draws at sample s, from `state` (none: every draw is 0). */
    void DrawComb (int c, int s, BlockValues& block, uint32_t* state) noexcept;
    void RunFront (const float* left, const float* right, const float* roomSizes, const PlateReverbControls& controls,
                   BlockValues& block) noexcept;
    void RunModulators (BlockValues& block) noexcept;
    void RunCombs (float damp, const float (&positions)[2][maximumBlock], BlockValues& block) noexcept;
    template <int firstComb>
    void RunCombRecursions (BlockValues& block) noexcept;
    static void RunChain (Line (&stages)[allpassStages], float* samples, int count) noexcept;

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
    BlockValues block;
};

} // namespace NORVELL_VEXEL
