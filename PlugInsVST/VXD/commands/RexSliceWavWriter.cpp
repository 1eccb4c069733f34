#include "RexSliceWavWriter.h"

#include "platform/folders/PendingFileStream.h"

#include <cmath>
#include <limits>

namespace NORVELL_VEXEL
{
int16_t RexSliceWavWriter::ToSample (float value) noexcept
{
    if (value >= 1.0f)
        return 32767;
    if (value <= -1.0f)
        return -32768;
    if (! std::isfinite (value))
        return 0;
    return (int16_t) (value * 32767.0f);
}

bool RexSliceWavWriter::Write (const juce::File& file, const float* left, const float* right, int64_t frames, int channels,
                               int sampleRate)
{
    if ((channels != 1 && channels != 2) || frames < 0 || left == nullptr || (channels == 2 && right == nullptr))
        return false;
    const int64_t dataBytes = frames * channels * (bitsPerSample / 8);
    // The RIFF sizes are 32 bits wide.
    if (dataBytes > (int64_t) std::numeric_limits<uint32_t>::max() - headerBytes)
        return false;

    bool written = false;
    {
        // Only over a file or at a free name, in a folder that is there, and in place only once whole.
        if (! file.getParentDirectory().isDirectory())
            return false;
        platform::PendingFileStream out (file);
        if (! out.openedOk())
            return false;
        const int blockAlign = channels * bitsPerSample / 8;
        out.write ("RIFF", 4);
        out.writeInt (0); // patched below
        out.write ("WAVE", 4);
        out.write ("fmt ", 4);
        out.writeInt (16);
        out.writeShort (1);
        out.writeShort ((short) channels);
        out.writeInt (sampleRate);
        out.writeInt (sampleRate * blockAlign);
        out.writeShort ((short) blockAlign);
        out.writeShort ((short) bitsPerSample);
        out.write ("data", 4);
        out.writeInt (0); // patched below
        for (int64_t f = 0; f < frames; ++f)
        {
            out.writeShort (ToSample (left[f]));
            if (channels == 2)
                out.writeShort (ToSample (right[f]));
        }
        const int64_t end = out.getPosition();
        // The RIFF size counts everything after its own 8 bytes: "WAVE", the
        // 24-byte format chunk and the data chunk's 8-byte head and samples.
        written = end == headerBytes + dataBytes && out.setPosition (4) && out.writeInt ((int) (36 + dataBytes))
                  && out.setPosition (40) && out.writeInt ((int) dataBytes);
        written = written && out.Commit();
    }
    return written;
}

} // namespace NORVELL_VEXEL
