#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** Writes one slice as a 16-bit PCM RIFF WAVE file: the header first, the
    samples (left then right per frame for stereo), then the two sizes
    patched in by seeking back. */
class RexSliceWavWriter
{
public:
    static constexpr int bitsPerSample = 16;
    static constexpr int headerBytes = 44;

    /** The 16-bit value of one float sample: 32767 at 1.0 or above, -32768 at
        -1.0 or below, otherwise the sample x 32767 truncated toward zero. */
    static int16_t ToSample (float value) noexcept;

    /** False, and no file left behind, when the file cannot be written whole. */
    static bool Write (const juce::File& file, const float* left, const float* right, int64_t frames, int channels, int sampleRate);
};

} // namespace NORVELL_VEXEL
