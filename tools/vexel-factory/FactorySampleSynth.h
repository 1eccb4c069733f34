#pragma once

#include <cstdint>
#include <vector>

namespace vexel_tools
{
/** The sounds the sampled kit of the factory library plays, synthesized
    here rather than recorded: each is a few decaying partials whose pitch
    glides down onto their own, and a noise part through a resonant filter,
    struck once or as a quick run of bursts (a clap), then saturated and,
    for the worn ones, reduced in bits. Mono, 16-bit, at the engine's usual
    rate, so a project plays them without a resampled copy. */
class FactorySampleSynth
{
public:
    static constexpr int sampleRate = 44100;
    static constexpr int maxPartials = 6;

    struct Partial
    {
        float hz = 0.0f;           // 0: unused
        float level = 0.0f;
        float decaySeconds = 0.1f; // to -60 dB
        float glide = 1.0f;        // starts at glide x hz
        float glideSeconds = 0.02f;
    };

    enum class NoiseFilter { lowPass, bandPass, highPass };

    struct Recipe
    {
        const char* fileName;
        float seconds = 0.5f;
        Partial partials[maxPartials];
        float noiseLevel = 0.0f;
        float noiseDecaySeconds = 0.1f;
        NoiseFilter noiseFilter = NoiseFilter::bandPass;
        float noiseHz = 1000.0f;
        float noiseQ = 0.7f;
        int bursts = 1;            // noise strikes, `burstGapSeconds` apart
        float burstGapSeconds = 0.01f;
        float attackSeconds = 0.0f;// a swell (reversed sounds)
        float drive = 1.0f;        // tanh saturation, 1: clean
        int bits = 16;             // fewer for a worn sound
        uint32_t seed = 1;
    };

    /** The sound, normalised to a peak of about -1 dBFS. */
    static std::vector<float> Render (const Recipe& recipe);
    /** A 16-bit mono WAV file of the samples. */
    static std::vector<uint8_t> EncodeWav (const std::vector<float>& samples);

    FactorySampleSynth() = delete;
};

} // namespace vexel_tools
