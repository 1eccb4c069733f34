#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vexel_test
{
/** Decibels of a level; -999 for silence. */
inline double Decibels (double x)
{
    return x > 0.0 ? 20.0 * std::log10 (x) : -999.0;
}

/** The host value of a knob of maximum `max` that writes `word`. */
inline std::string KnobValue (int word, int max)
{
    return std::to_string ((word + 0.5) / max);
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

} // namespace vexel_test
