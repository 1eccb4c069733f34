// Any bytes as a sample file: the header reader must refuse them or describe
// frames that really are in the file, and reading those frames must stay in
// bounds and give finite values (a float sample that is not a number would
// spread through everything it is mixed into).

#include "FuzzSeeds.h"
#include "SampleFileFixtures.h"
#include "VXD/streaming/AudioFileHelper.h"
#include "VXD/streaming/SampleFileExporter.h"
#include "VXD/streaming/SampleFileHeaderParser.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace StreamingService;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Read-only: the cast only satisfies fmemopen's signature.
    std::FILE* file = fmemopen (const_cast<uint8_t*> (data), size, "rb");
    if (file == nullptr)
        return 0;

    SampleFileFormat format;
    if (SampleFileHeaderParser::Parse (file, format) == SampleFileError::none)
    {
        const int frameBytes = format.BytesPerFrame();
        if (format.channels < 1 || format.channels > 2 || frameBytes <= 0 || format.frameCount < 0
            || ! (format.sampleRate > 0.0f)
            || (uint64_t) format.dataOffset + (uint64_t) format.frameCount * (uint64_t) frameBytes > size)
            std::abort(); // a format that promises bytes the file does not have

        AudioFileHelper helper;
        helper.Bind (file, format);
        std::vector<float> left (512), right (512);
        float* channels[2] = { left.data(), right.data() };
        std::vector<uint8_t> buffer (1000);
        for (int64_t start : { (int64_t) 0, (int64_t) format.frameCount - 10, (int64_t) -7, (int64_t) format.frameCount / 2 })
        {
            helper.ReadFrames (channels, buffer.data(), buffer.size(), 512, start);
            for (int c = 0; c < format.channels; ++c)
                for (const float value : c == 0 ? left : right)
                    if (! std::isfinite (value))
                        std::abort();
        }
        helper.Detach();
    }
    std::fclose (file);
    return 0;
}

namespace seeding
{
using namespace fixtures;

Bytes Exported (const Bytes& source, float rate)
{
    std::FILE* in = OpenBytes (source);
    std::FILE* out = std::tmpfile();
    SampleFileFormat sourceFormat, targetFormat;
    Bytes bytes;
    if (SampleFileHeaderParser::Parse (in, sourceFormat) == SampleFileError::none
        && SampleFileExporter::Export (in, sourceFormat, out, targetFormat, rate) == 0)
    {
        std::fseek (out, 0, SEEK_END);
        bytes.resize ((size_t) std::ftell (out));
        std::rewind (out);
        bytes.resize (std::fread (bytes.data(), 1, bytes.size(), out));
    }
    std::fclose (in);
    std::fclose (out);
    return bytes;
}
} // namespace

// Seeds: WAV files from the export writer in every sample format it writes, and
// AIFF and AIFC files in the byte orders the reader accepts.
void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    using namespace seeding;
    std::vector<int32_t> tone;
    for (int i = 0; i < 64; ++i)
        tone.push_back ((int32_t) (12000 * std::sin (i * 0.3)));

    struct Source { const char* name; uint16_t tag, bits, channels; };
    for (const Source s : { Source { "int16_mono", 1, 16, 1 }, Source { "int16_stereo", 1, 16, 2 },
                            Source { "int24_stereo", 1, 24, 2 }, Source { "int32_mono", 1, 32, 1 },
                            Source { "float_stereo", 3, 32, 2 } })
    {
        WavSpec spec;
        spec.tag = s.tag;
        spec.bits = s.bits;
        spec.channels = s.channels;
        spec.data = Bytes ((size_t) (32 * s.channels * s.bits / 8), 0x21);
        seeds.push_back (Exported (MakeWav (spec), 48000.0f));
    }

    // A float file whose samples are not numbers (all bits set) and infinities.
    WavSpec notNumbers;
    notNumbers.tag = 3;
    notNumbers.bits = 32;
    notNumbers.channels = 2;
    notNumbers.data = Bytes (64 * 8, 0xff);
    const uint8_t infinity[4] = { 0x00, 0x00, 0x80, 0x7f };
    for (size_t i = 0; i + 4 <= notNumbers.data.size(); i += 32)
        std::copy (infinity, infinity + 4, notNumbers.data.begin() + (long) i);
    seeds.push_back (MakeWav (notNumbers));

    AiffSpec aiff;
    aiff.data = PackInt16 (tone, true);
    seeds.push_back (MakeAiff (aiff));
    aiff.channels = 2;
    aiff.bits = 24;
    aiff.data = PackInt24 (tone, true);
    seeds.push_back (MakeAiff (aiff));
    for (const char* compression : { "NONE", "twos", "sowt" })
    {
        AiffSpec aifc;
        aifc.aifc = true;
        aifc.compression = compression;
        aifc.data = PackInt16 (tone, std::string (compression) != "sowt");
        seeds.push_back (MakeAiff (aifc));
    }
}
