#include "AudioFileHelper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace StreamingService
{
namespace
{
constexpr float scale16 = 1.0f / 32768.0f;       // s x 2^16 x 2^-31
constexpr float scale24 = 1.0f / 8388608.0f;     // s x 2^8 x 2^-31
constexpr float scale32 = 1.0f / 2147483648.0f;  // s x 2^-31

int32_t ReadSample (const uint8_t* b, int bytes, bool bigEndian) noexcept
{
    uint32_t v = 0;
    if (bigEndian)
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | b[i];
    else
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | b[i];

    // Sign-extend from the sample's width.
    const int shift = 32 - 8 * bytes;
    return (int32_t) (v << shift) >> shift;
}

void PutLittle (uint8_t* b, uint32_t v, int bytes) noexcept
{
    for (int i = 0; i < bytes; ++i)
        b[i] = (uint8_t) (v >> (8 * i));
}

void PutLittle32 (uint8_t* b, uint32_t v) noexcept { PutLittle (b, v, 4); }
void PutLittle16 (uint8_t* b, uint32_t v) noexcept { PutLittle (b, v, 2); }

/** Just inside full scale, so that a full-scale float never wraps an integer. */
double Limit (float x) noexcept
{
    if (std::isnan (x))
        return 0.0;
    if (x >= 1.0f)
        return 0.9999f;
    if (x <= -1.0f)
        return -0.9999f;
    return x;
}
} // namespace

void AudioFileHelper::Bind (std::FILE* newFile, const SampleFileFormat& newFormat) noexcept
{
    file = newFile;
    format = newFormat;
}

void AudioFileHelper::Release() noexcept
{
    if (file != nullptr)
        std::fclose (file);
    file = nullptr;
    format = {};
    freeFlag.store (1, std::memory_order_release);
}

void AudioFileHelper::Detach() noexcept
{
    file = nullptr;
    format = {};
}

void AudioFileHelper::ConvertToFloat (const uint8_t* bytes, float* const* channels, int offset, int frames) const noexcept
{
    const int channelCount = format.channels;
    const int width = (int) format.bytesPerSample;
    const bool big = format.bigEndian != 0;

    // Only the first two channels have buffers; wider files are refused on open.
    for (int c = 0; c < std::min (channelCount, 2); ++c)
    {
        float* out = channels[c] + offset;
        const uint8_t* in = bytes + c * width;
        const int stride = channelCount * width;

        switch (format.sampleFormat)
        {
            case SampleFileFormat::int16:
                for (int i = 0; i < frames; ++i, in += stride)
                    out[i] = (float) ReadSample (in, 2, big) * scale16;
                break;
            case SampleFileFormat::int24:
                for (int i = 0; i < frames; ++i, in += stride)
                    out[i] = (float) ReadSample (in, 3, big) * scale24;
                break;
            case SampleFileFormat::int32:
                for (int i = 0; i < frames; ++i, in += stride)
                    out[i] = (float) ReadSample (in, 4, big) * scale32;
                break;
            case SampleFileFormat::float32:
                // A value that is not a number (or is infinite) would spread
                // through every filter and mix it meets: it reads as silence.
                for (int i = 0; i < frames; ++i, in += stride)
                {
                    const uint32_t bits = (uint32_t) ReadSample (in, 4, big);
                    float value;
                    std::memcpy (&value, &bits, sizeof bits);
                    out[i] = std::isfinite (value) ? value : 0.0f;
                }
                break;
            default:
                std::fill (out, out + frames, 0.0f);
                break;
        }
    }
}

int AudioFileHelper::ReadFrames (float* const* channels, void* readBuffer, size_t readBufferBytes,
                                 int count, int64_t startFrame) const noexcept
{
    const int channelCount = std::min<int> (format.channels, 2);
    const int frameBytes = format.BytesPerFrame();
    if (count <= 0 || channelCount <= 0)
        return 0;

    auto zero = [&] (int offset, int frames) {
        for (int c = 0; c < channelCount; ++c)
            std::fill (channels[c] + offset, channels[c] + offset + frames, 0.0f);
    };

    if (file == nullptr || frameBytes <= 0 || readBuffer == nullptr || readBufferBytes < (size_t) frameBytes)
    {
        zero (0, count);
        return 0;
    }

    const int piece = (int) std::min<size_t> (readBufferBytes / (size_t) frameBytes, (size_t) count);
    auto* bytes = static_cast<uint8_t*> (readBuffer);
    int delivered = 0;

    for (int done = 0; done < count;)
    {
        const int frames = std::min (piece, count - done);
        const int64_t first = startFrame + done;
        const int64_t from = std::max<int64_t> (first, 0);
        const int64_t to = std::min<int64_t> (first + frames, format.frameCount);

        int got = 0;
        if (to > from
            && fseeko (file, (off_t) (format.dataOffset + from * frameBytes), SEEK_SET) == 0)
            got = (int) std::fread (bytes, (size_t) frameBytes, (size_t) (to - from), file);

        const int lead = (int) std::min<int64_t> (from - first, frames);
        zero (done, lead);
        ConvertToFloat (bytes, channels, done + lead, got);
        zero (done + lead + got, frames - lead - got);

        delivered += got;
        done += frames;
    }
    return delivered;
}

void AudioFileHelper::ConvertFromFloat (const float* const* channels, int offset, int frames, uint8_t* bytes) const noexcept
{
    const int channelCount = format.channels;
    const int width = (int) format.bytesPerSample;
    const int stride = channelCount * width;

    for (int c = 0; c < channelCount; ++c)
    {
        const float* in = channels[c] + offset;
        uint8_t* out = bytes + c * width;

        for (int i = 0; i < frames; ++i, out += stride)
        {
            switch (format.sampleFormat)
            {
                case SampleFileFormat::int16:
                    PutLittle (out, (uint32_t) (int32_t) (Limit (in[i]) * 32767.0), 2);
                    break;
                case SampleFileFormat::int24:
                    PutLittle (out, (uint32_t) (int32_t) (Limit (in[i]) * 8388607.0), 3);
                    break;
                case SampleFileFormat::int32:
                    PutLittle (out, (uint32_t) (int32_t) (Limit (in[i]) * 2147483648.0), 4);
                    break;
                case SampleFileFormat::float32:
                {
                    uint32_t bits;
                    std::memcpy (&bits, &in[i], sizeof bits);
                    PutLittle (out, bits, 4);
                    break;
                }
                default:
                    std::memset (out, 0, (size_t) width);
                    break;
            }
        }
    }
}

bool AudioFileHelper::WriteFrames (const float* const* channels, void* scratchBuffer, size_t scratchBytes,
                                   int count, int64_t startFrame) const noexcept
{
    const int frameBytes = format.BytesPerFrame();
    if (count <= 0)
        return true;
    if (file == nullptr || frameBytes <= 0 || format.channels > 2 || startFrame < 0
        || scratchBuffer == nullptr || scratchBytes < (size_t) frameBytes)
        return false;

    if (fseeko (file, (off_t) (format.dataOffset + startFrame * frameBytes), SEEK_SET) != 0)
        return false;

    const int piece = (int) std::min<size_t> (scratchBytes / (size_t) frameBytes, (size_t) count);
    auto* bytes = static_cast<uint8_t*> (scratchBuffer);
    for (int done = 0; done < count;)
    {
        const int frames = std::min (piece, count - done);
        ConvertFromFloat (channels, done, frames, bytes);
        if (std::fwrite (bytes, (size_t) frameBytes, (size_t) frames, file) != (size_t) frames)
            return false;
        done += frames;
    }
    return true;
}

bool AudioFileHelper::FillAifHeader (uint8_t* header) const noexcept
{
    const uint64_t frameBytes = (uint64_t) format.BytesPerFrame();
    const uint64_t dataBytes = (uint64_t) std::max (format.frameCount, 0) * frameBytes;
    if (frameBytes == 0 || dataBytes > 0xffffffffull - 36)
        return false;

    const double rate = std::floor ((double) format.sampleRate);
    if (! (rate >= 0.0 && rate <= 4294967295.0))
        return false;
    const uint32_t sampleRate = (uint32_t) rate;
    const uint64_t bytesPerSecond = (uint64_t) sampleRate * frameBytes;

    std::memcpy (header, "RIFF", 4);
    PutLittle32 (header + 4, (uint32_t) (dataBytes + 36));
    std::memcpy (header + 8, "WAVE", 4);
    std::memcpy (header + 12, "fmt ", 4);
    PutLittle32 (header + 16, 16);
    PutLittle16 (header + 20, format.sampleFormat == SampleFileFormat::float32 ? 3 : 1);
    PutLittle16 (header + 22, format.channels);
    PutLittle32 (header + 24, sampleRate);
    PutLittle32 (header + 28, (uint32_t) std::min<uint64_t> (bytesPerSecond, 0xffffffffull));
    PutLittle16 (header + 32, (uint32_t) frameBytes);
    PutLittle16 (header + 34, 8 * format.bytesPerSample);
    std::memcpy (header + 36, "data", 4);
    PutLittle32 (header + 40, (uint32_t) dataBytes);
    return true;
}

} // namespace StreamingService
