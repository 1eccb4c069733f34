#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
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
