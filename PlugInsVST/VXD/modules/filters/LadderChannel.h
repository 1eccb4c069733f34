#pragma once

namespace NORVELL_VEXEL
{
/** The state of one channel of the four-stage ladder shared by the stereo and
    the dual stereo filter, and the arithmetic of one sample. The caller
    saturates the stage input itself (the two kinds saturate differently). */
struct LadderChannel
{
    static constexpr int stageCount = 4;
    /** Lowest and highest cutoff the ladder runs at (Hz). */
    static constexpr float minimumCutoff = 5.0f;
    static constexpr float maximumCutoff = 13000.0f;
    /** Lowest and highest resonance after the per-block smoothing. */
    static constexpr float minimumResonance = 0.001f;
    static constexpr float maximumResonance = 2.5f;

    /** Each stage's previous input: the saturated input and stages 1 to 3 of the last sample. */
    float stageInputs[stageCount] {};
    float stages[stageCount] {};
    /** 0.9 x the last stage 4 output. */
    float feedback = 0.0f;

    void Clear() noexcept { *this = LadderChannel(); }

    /** Runs the four stages on the saturated input u with coefficient w and
        returns the output mixed by the five taps. */
    float Step (float u, float w, const float* taps) noexcept
    {
        float x = u;
        for (int k = 0; k < stageCount; ++k)
        {
            // A half-sample average of the stage input (10/13 now, 3/13 before).
            const float z = 0.7692308f * x + 0.230769231f * stageInputs[k];
            stages[k] = stages[k] + w * (z - stages[k]);
            stageInputs[k] = x;
            x = stages[k];
        }
        feedback = 0.9f * stages[3];
        return taps[0] * u + taps[1] * stages[0] + taps[2] * stages[1] + taps[3] * stages[2] + taps[4] * stages[3];
    }

    /** The stage coefficient of a cutoff (Hz, already clamped): a polynomial fit
        of the one-pole coefficient at x = 2 pi v / rate. */
    static float ComputeCoefficient (float cutoff, float sampleRate) noexcept
    {
        const float x = cutoff * 6.2831855f / sampleRate;
        return 0.9892f * x - 0.4342f * x * x + 0.1381f * x * x * x - 0.0202f * x * x * x * x;
    }

    /** The resonance feedback's compensation for a cutoff (Hz): less feedback gain as the cutoff rises. */
    static float ComputeCompensation (float cutoff) noexcept
    {
        return (1.5f - cutoff * 6.25e-5f * 0.75f) * 1.2f;
    }
};

} // namespace NORVELL_VEXEL
