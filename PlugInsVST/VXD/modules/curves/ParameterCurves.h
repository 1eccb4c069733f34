#pragma once

#include <cstddef>
#include <array>

namespace NORVELL_VEXEL
{
/** Constant point tables of the parameter curves. */
namespace ParameterCurveTables
{
    constexpr int curvePoints = 15;

    /** Point 0 = 0, point i = 2^(i - 14). */
    inline constexpr std::array<float, curvePoints> octaveCurve {
        0.0f,         0.00012207031f, 0.00024414063f, 0.00048828125f, 0.0009765625f,
        0.001953125f, 0.00390625f,    0.0078125f,     0.015625f,      0.03125f,
        0.0625f,      0.125f,         0.25f,          0.5f,           1.0f };

    /** Point i = 1.5^(i - 14), except point 0 (0) and point 2, which the stored
        curve has as 0.0070734662. */
    inline constexpr std::array<float, curvePoints> geometricCurve {
        0.0f,        0.005138231f, 0.0070734662f, 0.01156102f, 0.01734153f,
        0.02601229f, 0.03901484f,  0.05852766f,   0.08779149f, 0.1316872f,
        0.1975308f,  0.2962963f,   0.4444445f,    0.6666667f,  1.0f };
} // namespace ParameterCurveTables

/** 13600 times the octave curve at x (clamped to 0..1): 0 at 0, 13600 at 1.
    The keyboard slide time. */
float CurveOctave15 (float x) noexcept;

/** The geometric curve at x (clamped to 0..1): 0 to 1. Envelope times and the
    global kernel settings. */
float CurveGeometric15 (float x) noexcept;

/** Exact inverse of the linear walk over `table` (`count` rising points):
    0 at or below the first point, 1 at or above the last, -1 when no segment
    is found (a value that compares false with every point). */
float InverseCurve (float value, const float* table, int count) noexcept;

/** InverseCurve over the geometric curve: an envelope time back to a knob position. */
float InverseCurveGeometric15 (float value) noexcept;

/** Mixer gain 0..1 in decibels: -100 at 0, -80 at 0.05, -12 at 0.5, 0 at 0.75, +12 at 1. */
float MixerGainToDecibels (float x) noexcept;

/** base^exponent by repeated squaring; a negative exponent gives the reciprocal. */
float PowInt (float base, int exponent) noexcept;

/** Linear interpolation over `count` points spread over x in 0..1: the first
    point below 0, the last at or above 1. */
float TableLookup (float x, const float* table, int count) noexcept;

/** Raw parameter word to decibels: -20 dB at 0, 0 dB at the middle, +10 dB at full scale. */
float ParamEqGainToDecibels (int raw) noexcept;
/** 10^(decibels / 20) of ParamEqGainToDecibels. */
float ParamEqGainToLinear (int raw) noexcept;

/** 10^(19x) x 1e-20 - 1e-20 for x = raw / 16256: 0 at 0, 0.1 at full scale. */
float SpringMassExpLaw (int raw) noexcept;

/** The low 16 bits as signed, clamped to 0..4. */
int ClampPoleCount (int value) noexcept;
/** Negative gives 0, 0 and 1 stay, 2 and above give 1. */
int ClampToBoolean (int value) noexcept;

} // namespace NORVELL_VEXEL
