#pragma once

#include "SampleFileFormat.h"

#include <cstdio>

namespace StreamingService
{
/** Writes a copy of a sample file at another sample rate, as a little-endian
    WAV file with the source's sample format and channels. Owns neither file:
    the caller opens and closes both. */
class SampleFileExporter
{
public:
    static constexpr int chunkFrames = 4096;

    /** 0 when the copy was written; -1 when the new rate equals the source rate
        (nothing is written), when the source format or the rates cannot be
        converted, when memory runs out or when the target refuses a write.
        `targetFormat` receives the written file's format. */
    static int Export (std::FILE* source, const SampleFileFormat& sourceFormat,
                       std::FILE* target, SampleFileFormat& targetFormat, float newRate);

    SampleFileExporter() = delete;
};

} // namespace StreamingService
