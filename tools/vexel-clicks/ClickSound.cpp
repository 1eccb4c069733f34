/*
 * Renders a short struck tone as float samples and packs such samples into the bytes of an AIFF
 * file, all in memory. Synthesize returns a levelled vector, and EncodeAiff turns a vector and a
 * rate into headers and sample data, appending each field in order through the big-endian Put
 * helpers. Nothing is kept between calls, so equal input gives equal bytes.
 */
#include "ClickSound.h"

#include <algorithm>
#include <cmath>

namespace vexel_tools
{
namespace
{
constexpr double twoPi = 6.283185307179586;

void PutBig16 (std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back ((uint8_t) (value >> 8));
    out.push_back ((uint8_t) value);
}

void PutBig32 (std::vector<uint8_t>& out, uint32_t value)
{
    PutBig16 (out, value >> 16);
    PutBig16 (out, value & 0xffffu);
}

void PutId (std::vector<uint8_t>& out, const char* id)
{
    for (int i = 0; i < 4; ++i)
        out.push_back ((uint8_t) id[i]);
}

/** The 80-bit extended float AIFF keeps its sample rate in. */
void PutExtended (std::vector<uint8_t>& out, int rate)
{
    // The exponent becomes the index of the highest set bit, and the shift moves that bit to bit
    // 63, since this format stores the leading 1 explicitly. For 44100 the exponent is 15, so the
    // bytes are 40 0E AC 44 and six zeros. The rate must be positive.
    int exponent = 0;
    while ((rate >> (exponent + 1)) != 0)
        ++exponent;
    const uint64_t mantissa = (uint64_t) rate << (63 - exponent);
    PutBig16 (out, (uint32_t) (16383 + exponent));
    PutBig32 (out, (uint32_t) (mantissa >> 32));
    PutBig32 (out, (uint32_t) (mantissa & 0xffffffffu));
}
} // namespace

std::vector<float> ClickSound::Synthesize (Pitch pitch)
{
    // A woodblock-like tick: the second partial sits at an inharmonic ratio and
    // dies faster, so the click starts bright and ends round.
    const bool high = pitch == Pitch::high;
    const double fundamental = high ? 1760.0 : 1175.0;
    const double partialRatio = 2.76;
    const double decay = high ? 0.018 : 0.024;          // seconds to 1/e
    const double length = 0.09;
    const int frames = (int) (length * sampleRate);

    std::vector<float> samples ((size_t) frames, 0.0f);
    // The fixed seed and the wrapping unsigned arithmetic below repeat the same noise in every
    // run.
    uint32_t noise = 0x1234567u;
    double noiseState = 0.0;
    double peak = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = (double) i / sampleRate;
        const double attack = std::min (1.0, t / 0.001);
        const double envelope = attack * std::exp (-t / decay);
        // The envelope multiplies this partial too, so its decay rates add up: 3.5 / decay, or
        // about 5 ms to 1/e for the high click.
        const double tone = std::sin (twoPi * fundamental * t) + 0.35 * std::exp (-t / (decay * 0.4))
                                                                    * std::sin (twoPi * fundamental * partialRatio * t);
        noise = noise * 196314165u + 907633515u;
        const double white = (double) (int32_t) noise / 2147483648.0;
        noiseState += (white - noiseState) * 0.35;
        const double strike = noiseState * std::exp (-t / 0.002) * 0.6;
        samples[(size_t) i] = (float) (envelope * tone + strike);
        peak = std::max (peak, std::fabs ((double) samples[(size_t) i]));
    }
    // A short fade at the end, then the level.
    const int fade = sampleRate / 200;
    // Covers the last 220 samples; i = 0 is the very last one and becomes exactly zero, so the
    // click ends without a step.
    for (int i = 0; i < fade; ++i)
        samples[(size_t) (frames - 1 - i)] *= (float) i / (float) fade;
    const float gain = peak > 0.0 ? (float) (0.8 / peak) : 0.0f;
    for (float& s : samples)
        s *= gain;
    return samples;
}

std::vector<uint8_t> ClickSound::EncodeAiff (const std::vector<float>& samples, int rate)
{
    const uint32_t frames = (uint32_t) samples.size();
    const uint32_t soundBytes = frames * 2;
    const uint32_t commBytes = 18;
    const uint32_t ssndBytes = 8 + soundBytes;
    // Chunk sizes leave out their own 8-byte headers. 3969 frames give 7938 sound bytes, an SSND
    // size of 7946 and a FORM size of 7984, in a file of 7992 bytes.
    const uint32_t formBytes = 4 + (8 + commBytes) + (8 + ssndBytes);

    std::vector<uint8_t> out;
    out.reserve (8 + formBytes);
    PutId (out, "FORM");
    PutBig32 (out, formBytes);
    PutId (out, "AIFF");

    PutId (out, "COMM");
    PutBig32 (out, commBytes);
    PutBig16 (out, 1);
    PutBig32 (out, frames);
    PutBig16 (out, bitsPerSample);
    PutExtended (out, rate);

    PutId (out, "SSND");
    PutBig32 (out, ssndBytes);
    PutBig32 (out, 0); // offset
    PutBig32 (out, 0); // block size
    for (float s : samples)
    {
        // Scaling by 32767 keeps both ends within 16 bits: 1 becomes 32767 and -1 becomes -32767.
        const int value = (int) std::lrint (std::clamp (s, -1.0f, 1.0f) * 32767.0f);
        PutBig16 (out, (uint32_t) (uint16_t) (int16_t) value);
    }
    return out;
}

} // namespace vexel_tools
