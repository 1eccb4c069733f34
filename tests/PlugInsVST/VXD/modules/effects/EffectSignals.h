#pragma once

// Small signals and measures the effect tests share.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vexel_test
{
inline std::vector<float> ImpulseSignal (int length, float height = 1.0f, int at = 0)
{
    std::vector<float> x ((size_t) length, 0.0f);
    x[(size_t) at] = height;
    return x;
}

inline std::vector<float> SineSignal (int length, double hz, double rate, float amplitude = 0.5f)
{
    std::vector<float> x ((size_t) length);
    for (int i = 0; i < length; ++i)
        x[(size_t) i] = amplitude * (float) std::sin (2.0 * M_PI * hz * i / rate);
    return x;
}

/** Full-scale white noise from a fixed seed. */
inline std::vector<float> NoiseSignal (int length, uint32_t seed = 99, float amplitude = 1.0f)
{
    std::vector<float> x ((size_t) length);
    for (float& v : x)
        v = amplitude * (float) (int32_t) (seed = seed * 196314165u + 907633515u) * 4.656613e-10f;
    return x;
}

inline double SignalEnergy (const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX)
{
    double sum = 0.0;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        sum += (double) x[i] * x[i];
    return sum;
}

inline float PeakOf (const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX)
{
    float peak = 0.0f;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        peak = std::max (peak, std::fabs (x[i]));
    return peak;
}

/** Index of the first sample above `threshold` in magnitude, or -1. */
inline int FirstAbove (const std::vector<float>& x, float threshold)
{
    for (size_t i = 0; i < x.size(); ++i)
        if (std::fabs (x[i]) > threshold)
            return (int) i;
    return -1;
}

inline bool AllFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); });
}

/** The level of a sine of `hz` in `x` from `from` on (the magnitude of its
    correlation with that frequency), as a gain against `amplitude`. */
inline double SineGainAt (const std::vector<float>& x, double hz, double rate, float amplitude, size_t from)
{
    double re = 0.0, im = 0.0;
    const size_t count = x.size() - from;
    for (size_t i = from; i < x.size(); ++i)
    {
        re += x[i] * std::cos (2.0 * M_PI * hz * (double) i / rate);
        im += x[i] * std::sin (2.0 * M_PI * hz * (double) i / rate);
    }
    return 2.0 * std::sqrt (re * re + im * im) / (double) count / amplitude;
}

} // namespace vexel_test
