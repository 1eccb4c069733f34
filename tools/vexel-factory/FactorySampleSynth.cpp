/*
 * Synthesizes drum sounds from recipes and packs them as WAV data in memory. Rendering adds
 * partials and filtered noise in double precision, then applies the attack, saturation, peak
 * scaling, bit reduction and a closing fade, in that order, since each stage works on the level
 * the one before left. The noise comes from a seeded generator, so a recipe gives the same noise
 * on each run.
 */
#include "FactorySampleSynth.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vexel_tools
{
namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr float peak = 0.89f; // -1 dBFS

/** A biquad from the usual cookbook formulas. */
struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

    Biquad (FactorySampleSynth::NoiseFilter type, double hz, double q)
    {
        // The cutoff is held to 0.45 of the sample rate, 19845 Hz, to stay below half the rate.
        const double w = twoPi * std::min (hz, 0.45 * FactorySampleSynth::sampleRate) / FactorySampleSynth::sampleRate;
        const double alpha = std::sin (w) / (2.0 * q), c = std::cos (w), a0 = 1.0 + alpha;
        switch (type)
        {
            case FactorySampleSynth::NoiseFilter::lowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
            case FactorySampleSynth::NoiseFilter::highPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
            case FactorySampleSynth::NoiseFilter::bandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
        }
        a1 = -2 * c;
        a2 = 1 - alpha;
        // Dividing by a0 here lets Process leave it out.
        b0 /= a0; b1 /= a0; b2 /= a0; a1 /= a0; a2 /= a0;
    }

    // z1 and z2 carry over between calls, so samples must come in order, with one filter per
    // sound. z1 is updated first because it needs the old z2.
    double Process (double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

/** The decay that falls 60 dB in `seconds`. */
double DecayAt (double t, double seconds) { return std::exp (-6.907755 * t / std::max (seconds, 1e-4)); }
} // namespace

std::vector<float> FactorySampleSynth::Render (const Recipe& recipe)
{
    // At least one frame, even for a zero length; 0.5 s gives 22050.
    const int frames = std::max (1, (int) (recipe.seconds * sampleRate));
    std::vector<double> out ((size_t) frames, 0.0);

    for (const Partial& p : recipe.partials)
    {
        if (p.hz <= 0.0f)
            continue;
        double phase = 0.0;
        for (int i = 0; i < frames; ++i)
        {
            const double t = (double) i / sampleRate;
            // The pitch glides from glide x hz onto hz, exponentially.
            const double glide = 1.0 + ((double) p.glide - 1.0) * std::exp (-t / std::max ((double) p.glideSeconds, 1e-4));
            // Phase is summed step by step because the frequency changes; computing it from t
            // would bend the pitch wrongly during the glide.
            phase += twoPi * p.hz * glide / sampleRate;
            out[(size_t) i] += p.level * std::sin (phase) * DecayAt (t, p.decaySeconds);
        }
    }

    if (recipe.noiseLevel > 0.0f)
    {
        Biquad filter (recipe.noiseFilter, recipe.noiseHz, recipe.noiseQ);
        uint32_t state = recipe.seed * 2654435761u + 1u;
        const double gap = recipe.burstGapSeconds;
        for (int i = 0; i < frames; ++i)
        {
            state = state * 1664525u + 1013904223u;
            // Read as signed, the 32-bit state spans -1 to just under 1.
            const double white = (double) (int32_t) state / 2147483648.0;
            const double t = (double) i / sampleRate;
            // Every burst but the last is short; the last one rings out.
            double envelope = 0.0;
            // Three bursts 0.01 s apart start at 0, 0.01 and 0.02 s; the first two fall 60 dB in
            // 0.009 s. The loudest envelope counts, not the sum, so overlaps do not pile up.
            for (int b = 0; b < std::max (1, recipe.bursts); ++b)
            {
                const double start = b * gap;
                if (t < start)
                    break;
                const bool last = b == std::max (1, recipe.bursts) - 1;
                envelope = std::max (envelope, DecayAt (t - start, last ? recipe.noiseDecaySeconds : gap * 0.9));
            }
            out[(size_t) i] += recipe.noiseLevel * filter.Process (white) * envelope;
        }
    }

    if (recipe.attackSeconds > 0.0f)
        for (int i = 0; i < frames; ++i)
        {
            const double t = (double) i / sampleRate;
            out[(size_t) i] *= std::min (1.0, t / recipe.attackSeconds);
        }

    double most = 0.0;
    for (double& s : out)
    {
        if (recipe.drive != 1.0f)
            s = std::tanh (s * recipe.drive);
        most = std::max (most, std::abs (s));
    }
    std::vector<float> samples ((size_t) frames);
    // Measured after saturation, so drive does not change the final peak. A silent sound gets
    // scale 0 instead of a division by zero.
    const double scale = most > 0.0 ? peak / most : 0.0;
    // Steps on each side of zero: 8 bits give 128.
    const double steps = std::pow (2.0, std::clamp (recipe.bits, 4, 16) - 1);
    for (int i = 0; i < frames; ++i)
    {
        double s = out[(size_t) i] * scale;
        if (recipe.bits < 16)
            s = std::round (s * steps) / steps;
        // The last 5 ms fade, so the file ends in silence.
        const int left = frames - 1 - i;
        // 220 frames; the very last is multiplied by 0.
        const int fade = sampleRate / 200;
        if (left < fade)
            s *= (double) left / fade;
        samples[(size_t) i] = (float) s;
    }
    return samples;
}

std::vector<uint8_t> FactorySampleSynth::EncodeWav (const std::vector<float>& samples)
{
    juce::MemoryBlock block;
    {
        // The inner scope destroys the writer before the block is read, which completes the WAV
        // header and the data.
        auto stream = std::make_unique<juce::MemoryOutputStream> (block, false);
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate, 1, 16, {}, 0));
        if (writer == nullptr)
            return {};
        // Released only after the null check, so a failed creation still frees the stream.
        stream.release(); // the writer owns it now
        const float* channels[1] = { samples.data() };
        if (! writer->writeFromFloatArrays (channels, 1, (int) samples.size()))
            return {};
    }
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    return { bytes, bytes + block.getSize() };
}

} // namespace vexel_tools
