#pragma once

#include <cmath>
#include <complex>
#include <vector>

namespace vexel_test
{
/** Frequency of a periodic signal from its upward zero crossings (linearly
    interpolated between samples), first to last. */
inline double MeasureFrequency (const std::vector<float>& signal, double sampleRate)
{
    double mean = 0.0;
    for (float x : signal)
        mean += x;
    mean /= (double) signal.size();
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < signal.size(); ++i)
    {
        const double a = signal[i - 1] - mean, b = signal[i] - mean;
        if (a < 0.0 && b >= 0.0)
        {
            const double t = (double) (i - 1) + a / (a - b);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

/** Blackman-Harris window of n points. */
inline std::vector<double> Window (size_t n)
{
    std::vector<double> w (n);
    const double pi = 3.14159265358979323846;
    for (size_t i = 0; i < n; ++i)
    {
        const double x = 2.0 * pi * (double) i / (double) (n - 1);
        w[i] = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x);
    }
    return w;
}

/** Magnitude of the windowed signal at one frequency. */
inline double Magnitude (const std::vector<float>& signal, double frequency, double sampleRate)
{
    const std::vector<double> w = Window (signal.size());
    const double step = 2.0 * 3.14159265358979323846 * frequency / sampleRate;
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < signal.size(); ++i)
    {
        re += signal[i] * w[i] * std::cos (step * (double) i);
        im -= signal[i] * w[i] * std::sin (step * (double) i);
    }
    return std::sqrt (re * re + im * im);
}

/** Magnitudes of the windowed spectrum (radix-2 FFT; the signal's length must be a power of two). */
inline std::vector<double> Spectrum (const std::vector<float>& signal)
{
    const size_t n = signal.size();
    const std::vector<double> w = Window (n);
    std::vector<std::complex<double>> a (n);
    for (size_t i = 0; i < n; ++i)
        a[i] = signal[i] * w[i];
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (a[i], a[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * 3.14159265358979323846 / (double) length;
        const std::complex<double> unit (std::cos (angle), std::sin (angle));
        for (size_t i = 0; i < n; i += length)
        {
            std::complex<double> turn (1.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto u = a[i + k];
                const auto v = a[i + k + length / 2] * turn;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                turn *= unit;
            }
        }
    }
    std::vector<double> magnitudes (n / 2);
    for (size_t k = 0; k < n / 2; ++k)
        magnitudes[k] = std::abs (a[k]);
    return magnitudes;
}

/** The strongest spectral line away from every harmonic of `fundamental` (more
    than `guard` Hz from each, and above the fundamental), relative to the
    fundamental, in dB, up to `highest` Hz (Nyquist when 0). */
inline double WorstInharmonicDb (const std::vector<float>& signal, double fundamental, double sampleRate, double guard,
                                 double highest = 0.0)
{
    const std::vector<double> spectrum = Spectrum (signal);
    const double binWidth = sampleRate / (double) signal.size();
    const double top = highest > 0.0 ? highest : sampleRate / 2;
    double reference = 0.0, worst = 0.0;
    for (size_t k = 1; k < spectrum.size(); ++k)
    {
        const double f = (double) k * binWidth;
        if (std::fabs (f - fundamental) <= guard)
            reference = std::max (reference, spectrum[k]);
        const double harmonic = std::round (f / fundamental) * fundamental;
        if (f >= top || std::fabs (f - harmonic) <= guard || f < fundamental - guard)
            continue;
        worst = std::max (worst, spectrum[k]);
    }
    return 20.0 * std::log10 (worst / reference);
}

} // namespace vexel_test
