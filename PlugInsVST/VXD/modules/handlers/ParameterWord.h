#pragma once

namespace NORVELL_VEXEL
{
/** Laws shared by many handlers over a raw 16-bit parameter word (0 to 16256 for
    continuous parameters). */
namespace ParameterWord
{
    constexpr int fullScale = 16256;
    /** 1 / 16256 in single precision (6.151575e-5). */
    constexpr float scale = 1.0f / 16256.0f;

    constexpr float Normalise (int raw) noexcept { return (float) raw * scale; }

    /** A normalised value to whole semitones -24 to +24: integer part of
        (48x + 0.5), minus 24. */
    constexpr int ToSemitoneStep (float x) noexcept { return (int) (48.0f * x + 0.5f) - 24; }

    constexpr int Clamp (int value, int low, int high) noexcept
    {
        return value < low ? low : (value > high ? high : value);
    }
} // namespace ParameterWord

} // namespace NORVELL_VEXEL
