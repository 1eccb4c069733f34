// Any bytes as a sample file: the header reader must refuse them or describe
// frames that really are in the file, and reading those frames must stay in
// bounds.

#include "VXD/streaming/AudioFileHelper.h"
#include "VXD/streaming/SampleFileHeaderParser.h"

#include <cstdio>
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
            helper.ReadFrames (channels, buffer.data(), buffer.size(), 512, start);
        helper.Detach();
    }
    std::fclose (file);
    return 0;
}
