#pragma once

#include "SampleFileError.h"
#include "SampleFileFormat.h"

#include <cstdint>
#include <cstdio>

namespace StreamingService
{
/** Reads the header of an AIFF, AIFC or WAV file into a SampleFileFormat.

    Every size, count and offset in the file is checked against the file's real
    length before it is used: the frame count never promises more frames than
    the data chunk and the file hold, so later reads and allocations are bounded
    by the bytes that exist. */
class SampleFileHeaderParser
{
public:
    /** Clears `format`, then parses the file from its first byte. On failure the
        format is cleared again. The file position is left anywhere. */
    static SampleFileError Parse (std::FILE* file, SampleFileFormat& format);

    /** Big-endian 80-bit IEEE 754 extended value, as AIFF stores its rate. */
    static double ReadExtended (const uint8_t* bytes) noexcept;

    SampleFileHeaderParser() = delete;

private:
    static SampleFileError ParseAiff (std::FILE* file, int64_t fileSize, SampleFileFormat& format);
    static SampleFileError ParseWav (std::FILE* file, int64_t fileSize, SampleFileFormat& format);
    static SampleFileError Finish (int64_t dataOffset, int64_t dataEnd, int64_t fileSize,
                                   uint64_t declaredFrames, SampleFileFormat& format);
};

} // namespace StreamingService
