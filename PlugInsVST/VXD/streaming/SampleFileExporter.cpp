/*
 * Resamples a whole sample file into a WAV file in four steps: check the formats and sizes, read
 * every frame into one float buffer per channel, convert each channel in a single call, then write
 * the header and the frames. Reading and writing go in chunks through one scratch buffer, while
 * the channel buffers hold the complete sound, so memory use grows with its length. A failure
 * during writing can leave a partial target, which the caller has to discard.
 */
#include "SampleFileExporter.h"

#include "AudioFileHelper.h"
#include "ChannelResampler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace StreamingService
{
namespace
{
bool IsConvertible (const SampleFileFormat& f) noexcept
{
    // The integer format codes 2, 3 and 4 equal their widths in bytes, so a mismatch marks an
    // inconsistent record.
    const bool integer = f.sampleFormat >= SampleFileFormat::int16 && f.sampleFormat <= SampleFileFormat::int32
                         && f.bytesPerSample == f.sampleFormat;
    const bool floating = f.sampleFormat == SampleFileFormat::float32 && f.bytesPerSample == 4;
    return (f.channels == 1 || f.channels == 2) && (integer || floating)
           && std::isfinite (f.sampleRate) && f.sampleRate > 0.0f && f.frameCount >= 0;
}

/** Binds a file the helper does not own for the length of one export. */
struct BorrowedHelper
{
    BorrowedHelper (std::FILE* file, const SampleFileFormat& format) { helper.Bind (file, format); }
    ~BorrowedHelper() { helper.Detach(); }
    AudioFileHelper helper;
};
} // namespace

int SampleFileExporter::Export (std::FILE* source, const SampleFileFormat& sourceFormat,
                                std::FILE* target, SampleFileFormat& targetFormat, float newRate)
{
    if (newRate == sourceFormat.sampleRate)
        return -1;
    if (source == nullptr || target == nullptr || ! IsConvertible (sourceFormat)
        || ! std::isfinite (newRate) || newRate <= 0.0f)
        return -1;

    const double ratio = (double) newRate / (double) sourceFormat.sampleRate;
    if (! ChannelResampler::IsSupportedRatio (ratio))
        return -1;

    // Part frames are dropped: 1001 frames from 96000 to 48000 Hz give 500.5, so 500 are written.
    // The limit check must come before the cast to int32_t, which could not hold a larger value.
    const double frames = std::floor (ratio * (double) sourceFormat.frameCount);
    if (frames > (double) std::numeric_limits<int32_t>::max())
        return -1;

    SampleFileFormat out = sourceFormat;
    out.sampleRate = newRate;
    out.frameCount = (int32_t) frames;
    out.fileKind = SampleFileFormat::wav;
    out.bigEndian = 0;
    out.dataOffset = (int32_t) AudioFileHelper::wavHeaderBytes;

    BorrowedHelper reader (source, sourceFormat);
    BorrowedHelper writer (target, out);

    // The header is prepared before the buffers are allocated, so a refusal here leaves the target
    // unwritten.
    uint8_t header[AudioFileHelper::wavHeaderBytes];
    if (! writer.helper.FillAifHeader (header))
        return -1;

    const int channels = sourceFormat.channels;
    const int inFrames = sourceFormat.frameCount;
    const int outFrames = out.frameCount;

    std::vector<std::vector<float>> input, output;
    std::vector<uint8_t> scratch;
    try
    {
        input.assign ((size_t) channels, std::vector<float> ((size_t) inFrames, 0.0f));
        output.assign ((size_t) channels, std::vector<float> ((size_t) outFrames, 0.0f));
        // Sized by the source's frames but used for writing too, which works because the copy
        // keeps the same channels and sample width.
        scratch.resize ((size_t) chunkFrames * (size_t) sourceFormat.BytesPerFrame());
    }
    catch (const std::bad_alloc&)
    {
        return -1;
    }

    // For a mono file the second pointer stays null.
    float* in[2] {};
    for (int done = 0; done < inFrames; done += chunkFrames)
    {
        for (int c = 0; c < channels; ++c)
            in[c] = input[(size_t) c].data() + done;
        // The last chunk is shorter: 10000 frames are read as 4096, 4096 and 1808.
        reader.helper.ReadFrames (in, scratch.data(), scratch.size(), std::min (chunkFrames, inFrames - done), done);
    }

    for (int c = 0; c < channels; ++c)
        if (! ChannelResampler::Convert (input[(size_t) c].data(), inFrames, output[(size_t) c].data(), outFrames, ratio))
            return -1;

    if (fseeko (target, 0, SEEK_SET) != 0 || std::fwrite (header, 1, sizeof header, target) != sizeof header)
        return -1;

    const float* outPointers[2] {};
    for (int done = 0; done < outFrames; done += chunkFrames)
    {
        for (int c = 0; c < channels; ++c)
            outPointers[c] = output[(size_t) c].data() + done;
        if (! writer.helper.WriteFrames (outPointers, scratch.data(), scratch.size(), std::min (chunkFrames, outFrames - done), done))
            return -1;
    }

    // Writes are buffered, so a full disk may show up only at this flush.
    if (std::fflush (target) != 0 || std::ferror (target) != 0)
        return -1;

    targetFormat = out;
    return 0;
}

} // namespace StreamingService
