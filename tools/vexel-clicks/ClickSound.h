#pragma once

#include <cstdint>
#include <vector>

namespace vexel_tools
{
/** The metronome's two click sounds, synthesized: a short struck tone (two
    inharmonic partials under a fast exponential decay, with a soft 1 ms
    attack and a little filtered noise for the strike), high for the first
    beat of a bar and lower for the others. Mono, 44.1 kHz, 16-bit AIFF. */
class ClickSound
{
public:
    static constexpr int sampleRate = 44100;
    static constexpr int bitsPerSample = 16;

    enum class Pitch { high, low };

    /** The click's samples, -1 to 1 (peak 0.8). */
    static std::vector<float> Synthesize (Pitch pitch);

    /** A whole AIFF file of mono 16-bit samples at `rate`. */
    static std::vector<uint8_t> EncodeAiff (const std::vector<float>& samples, int rate);

    ClickSound() = delete;
};

} // namespace vexel_tools
