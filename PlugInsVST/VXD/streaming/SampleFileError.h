#pragma once

namespace StreamingService
{
/** Why a sample file was refused. Every reader of sample files reports one of
    these instead of guessing at bytes it cannot trust. */
enum class SampleFileError
{
    none,
    fileNotOpen,
    unknownContainer,      // neither "FORM" nor "RIFF"
    unknownFormType,       // not "AIFF", "AIFC" or "WAVE"
    truncatedHeader,       // the container header itself is cut short
    formatChunkTooShort,   // "COMM" or "fmt " smaller than its fields
    missingFormatChunk,
    missingDataChunk,
    dataPastEnd,           // the sample data starts outside the file
    unsupportedCompression,
    unsupportedSampleSize,
    unsupportedFormatTag,
    unsupportedChannelCount,
    badSampleRate,
    tooLarge               // offsets or sizes beyond what the format record holds
};

/** A short English text for messages and diagnostics. */
const char* DescribeSampleFileError (SampleFileError error) noexcept;

} // namespace StreamingService
