#pragma once

#include "VXD/modules/handlers/ParameterWord.h"
#include "VXD/modules/runtime/EngineBlock.h"
#include <cstdint>

namespace NORVELL_VEXEL
{
/** Numeric conventions the voice-path modules share. */
namespace VoiceDsp
{
    constexpr int blockFrames = EngineBlock::frames;
    constexpr int controlSteps = 4;
    constexpr float amountScale = ParameterWord::scale;
    constexpr float pi = 3.14159265358979f;
    constexpr float twoPi = 6.28318530717959f;

    /** A value written back into a recursive state passes through this so that
        a decaying state cannot sink into denormals (the build has no fast-math,
        so the compiler keeps the addition and the subtraction). */
    inline float Guard (float x) noexcept { return x + 1e-25f - 1e-25f; }

    /** The engine's noise generator x' = 196314165 x + 907633515 (32-bit wrap). */
    inline uint32_t NextNoise (uint32_t& state) noexcept
    {
        state = state * 196314165u + 907633515u;
        return state;
    }

    /** One noise sample: the new state as a signed integer x 2^-31. */
    inline float NoiseSample (uint32_t& state) noexcept
    {
        return (float) (int32_t) NextNoise (state) * 4.656613e-10f;
    }

    /** The phase reduced into (-2 pi, 2 pi) by its truncated multiple of 2 pi. */
    inline float ReducePhase (float phase) noexcept
    {
        const float turns = (float) (int) (phase / twoPi);
        return phase - turns * twoPi;
    }
} // namespace VoiceDsp

} // namespace NORVELL_VEXEL
