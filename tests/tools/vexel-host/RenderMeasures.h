#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace vexel_test
{
/** Decibels of a level; -999 for silence. */
inline double Decibels (double x)
{
    return x > 0.0 ? 20.0 * std::log10 (x) : -999.0;
}

/** The host value of a knob of maximum `max` that writes `word`: the middle
    of the word's step, and the top of the knob's range for the last word. */
inline std::string KnobValue (int word, int max)
{
    return std::to_string (word < max ? (word + 0.5) / max : 1.0);
}

/** The share of the left channel's energy above about 4 kHz over [from, to) of a render at `rate`. */
inline double HighShare (const juce::AudioBuffer<float>& b, int from, int to, double rate)
{
    const double pole = std::exp (-2.0 * juce::MathConstants<double>::pi * 4000.0 / rate);
    double low = 0.0, energy = 0.0, high = 0.0;
    for (int i = 0; i < std::min (to, b.getNumSamples()); ++i)
    {
        const double x = b.getSample (0, i);
        low = pole * low + (1.0 - pole) * x;
        if (i < from)
            continue;
        energy += x * x;
        high += (x - low) * (x - low);
    }
    return energy > 0.0 ? high / energy : 0.0;
}

/** The share of the energy of both channels that lies above `hz` (a
    fourth-order Butterworth split) over [from, to) of a render at `rate`. */
inline double EnergyShareAbove (const juce::AudioBuffer<float>& b, double hz, int from, int to, double rate)
{
    // Two second-order high-pass sections of the cookbook, Q of a fourth-order Butterworth.
    const double w = 2.0 * juce::MathConstants<double>::pi * hz / rate, c = std::cos (w);
    double total = 0.0, high = 0.0;
    to = std::min (to, b.getNumSamples());
    for (int channel = 0; channel < b.getNumChannels(); ++channel)
    {
        double z[2][2] {};
        for (int i = 0; i < to; ++i)
        {
            double x = b.getSample (channel, i);
            const double input = x;
            for (int section = 0; section < 2; ++section)
            {
                const double q = section == 0 ? 0.5411961 : 1.3065630, alpha = std::sin (w) / (2.0 * q), a0 = 1.0 + alpha;
                const double b0 = (1.0 + c) / 2.0 / a0, b1 = -(1.0 + c) / a0, a1 = -2.0 * c / a0, a2 = (1.0 - alpha) / a0;
                const double y = b0 * x + z[section][0];
                z[section][0] = b1 * x - a1 * y + z[section][1];
                z[section][1] = b0 * x - a2 * y;
                x = y;
            }
            if (i >= from)
            {
                total += input * input;
                high += x * x;
            }
        }
    }
    return total > 0.0 ? high / total : 0.0;
}

/** The fundamental in Hz of the mean of both channels over `length` frames
    from `from`, between `lowest` and `highest` Hz: the lag of the highest
    autocorrelation after its first fall below zero; 0 for silence. */
inline double Fundamental (const juce::AudioBuffer<float>& b, int from, int length, double rate, double lowest, double highest)
{
    std::vector<double> x;
    for (int i = from; i < std::min (from + length, b.getNumSamples()); ++i)
        x.push_back (0.5 * (b.getSample (0, i) + b.getSample (b.getNumChannels() > 1 ? 1 : 0, i)));
    const int shortest = std::max (1, (int) (rate / highest)), longest = (int) (rate / lowest);
    if ((int) x.size() <= longest * 2)
        return 0.0;
    auto correlation = [&] (int lag) {
        double sum = 0.0;
        for (size_t i = 0; i + (size_t) lag < x.size(); ++i)
            sum += x[i] * x[i + (size_t) lag];
        return sum;
    };
    int lag = shortest;
    while (lag < longest && correlation (lag) > 0.0)
        ++lag;
    int best = lag;
    double bestValue = correlation (lag);
    for (; lag <= longest; ++lag)
        if (const double v = correlation (lag); v > bestValue)
        {
            bestValue = v;
            best = lag;
        }
    return bestValue > 0.0 ? rate / best : 0.0;
}

/** The discrete Fourier transform of `x` in place (its size a power of two). */
inline void Transform (std::vector<std::complex<double>>& x)
{
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const std::complex<double> step = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi / (double) length);
        for (size_t i = 0; i < n; i += length)
        {
            std::complex<double> w (1.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const std::complex<double> u = x[i + k], v = x[i + k + length / 2] * w;
                x[i + k] = u + v;
                x[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

/** How far the hits of `length` frames from `fromA` and those from `fromB`
    (strikes of one drum at two settings) lie apart, in dB, seen three ways:
    their levels in 10 ms frames, the third-octave bands (12 bins wide at
    least) from 40 Hz to 16 kHz of the whole hit, and those of its onset (its
    first 35 ms, where a sweep or an attack lives), each band of the mean of
    both channels, the strikes of a setting averaged in power. In each view
    the mean difference over the values within 50 dB of the louder setting's
    loudest is taken; the largest of the three is the answer. Strikes at one
    setting stay within about a dB (less for a tone, more for a noise, which
    is new in every strike); a change of pitch, sweep, length, attack, tone or
    level moves several. */
inline double HitDifference (const juce::AudioBuffer<float>& b, const std::vector<int>& fromA, const std::vector<int>& fromB,
                             int length, double rate)
{
    // Third-octave band levels of `n` frames from `start` under a Hann window.
    auto bands = [&] (int start, int n, std::vector<double>& dB) {
        std::vector<std::complex<double>> x ((size_t) n);
        for (int i = 0; i < n; ++i)
            if (start + i >= 0 && start + i < b.getNumSamples())
                x[(size_t) i] = 0.5 * (b.getSample (0, start + i) + b.getSample (b.getNumChannels() - 1, start + i))
                                * (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / n));
        Transform (x);
        // A band holds 12 bins at least.
        const int top = (int) (16000.0 * n / rate);
        for (int first = (int) (40.0 * n / rate); first < top;)
        {
            const int last = std::min (top, std::max (first + 12, (int) (first * std::pow (2.0, 1.0 / 3.0))));
            double energy = 0.0;
            for (int k = first; k < last; ++k)
                energy += std::norm (x[(size_t) k]);
            dB.push_back (10.0 * std::log10 (energy / (last - first) + 1e-20));
            first = last;
        }
    };
    // The hit's three views, each compared within 50 dB of its own loudest.
    auto profile = [&] (int from) {
        std::array<std::vector<double>, 3> dB;
        const int frame = (int) (0.01 * rate);
        for (int at = from; at + frame <= from + length; at += frame)
        {
            double sum = 0.0;
            for (int c = 0; c < b.getNumChannels(); ++c)
                for (int i = at; i < std::min (at + frame, b.getNumSamples()); ++i)
                    sum += (double) b.getSample (c, i) * b.getSample (c, i);
            dB[0].push_back (10.0 * std::log10 (sum / frame + 1e-20));
        }
        bands (from, 8192, dB[1]);
        // 2048 frames whose window peaks 11 ms into the hit: its first 35 ms.
        bands (from - 512, 2048, dB[2]);
        return dB;
    };
    // Strikes at one setting: their views' powers averaged, so a noise's levels vary less.
    auto averaged = [&] (const std::vector<int>& starts) {
        std::array<std::vector<double>, 3> sum;
        for (const int from : starts)
        {
            const auto one = profile (from);
            for (size_t view = 0; view < one.size(); ++view)
            {
                sum[view].resize (one[view].size());
                for (size_t i = 0; i < one[view].size(); ++i)
                    sum[view][i] += std::pow (10.0, one[view][i] / 10.0) / (double) starts.size();
            }
        }
        for (auto& view : sum)
            for (double& value : view)
                value = 10.0 * std::log10 (value + 1e-20);
        return sum;
    };
    const auto a = averaged (fromA), c = averaged (fromB);
    double largest = 0.0;
    for (size_t view = 0; view < a.size(); ++view)
    {
        const double top = std::max (*std::max_element (a[view].begin(), a[view].end()), *std::max_element (c[view].begin(), c[view].end()));
        double sum = 0.0;
        int counted = 0;
        for (size_t i = 0; i < a[view].size() && i < c[view].size(); ++i)
            if (std::max (a[view][i], c[view][i]) > top - 50.0)
            {
                sum += std::abs (std::max (a[view][i], top - 50.0) - std::max (c[view][i], top - 50.0));
                ++counted;
            }
        largest = std::max (largest, counted > 0 ? sum / counted : 0.0);
    }
    return largest;
}

/** The times in seconds where a hit starts in a render at `rate`: a 2 ms peak of
    either channel that doubles the loudest of the 10 ms before it, 40 ms apart at least. */
inline std::vector<double> Onsets (const juce::AudioBuffer<float>& audio, int rate)
{
    const int hop = rate / 500;
    std::vector<float> envelope;
    for (int i = 0; i + hop <= audio.getNumSamples(); i += hop)
        envelope.push_back (std::max (audio.getMagnitude (0, i, hop), audio.getMagnitude (1, i, hop)));
    std::vector<double> onsets;
    int last = -1000;
    for (int i = 5; i < (int) envelope.size(); ++i)
    {
        const float before = *std::max_element (envelope.begin() + i - 5, envelope.begin() + i);
        if (envelope[(size_t) i] > 1e-3f && envelope[(size_t) i] > 2.0f * before && i - last > 20)
        {
            onsets.push_back ((double) i * hop / rate);
            last = i;
        }
    }
    return onsets;
}

/** The share of `onsets` that lie within 6 ms of a multiple of `step` seconds. */
inline double ShareOnGrid (const std::vector<double>& onsets, double step)
{
    const auto onGrid = std::count_if (onsets.begin(), onsets.end(), [step] (double t) {
        return std::abs (t - std::round (t / step) * step) < 0.006;
    });
    return onsets.empty() ? 0.0 : (double) onGrid / (double) onsets.size();
}

} // namespace vexel_test
