/*
 * Maps each reason for refusing a sample file to a fixed English text. The texts are string
 * literals, so the pointer stays valid for the whole run and callers must not free it.
 */
#include "SampleFileError.h"

namespace StreamingService
{
const char* DescribeSampleFileError (SampleFileError error) noexcept
{
    // There is no default label, so a compiler that checks enum switches can warn when a new
    // reason has no text here.
    switch (error)
    {
        case SampleFileError::none:                    return "no error";
        case SampleFileError::fileNotOpen:             return "the file is not open";
        case SampleFileError::unknownContainer:        return "not an AIFF or WAV file";
        case SampleFileError::unknownFormType:         return "unknown AIFF or WAV form type";
        case SampleFileError::truncatedHeader:         return "the file header is truncated";
        case SampleFileError::formatChunkTooShort:     return "the format chunk is too short";
        case SampleFileError::missingFormatChunk:      return "the file has no format chunk";
        case SampleFileError::missingDataChunk:        return "the file has no sample data chunk";
        case SampleFileError::dataPastEnd:             return "the sample data lies past the end of the file";
        case SampleFileError::unsupportedCompression:  return "unsupported AIFC compression";
        case SampleFileError::unsupportedSampleSize:   return "unsupported sample size";
        case SampleFileError::unsupportedFormatTag:    return "unsupported WAV format";
        case SampleFileError::unsupportedChannelCount: return "only mono and stereo files are supported";
        case SampleFileError::badSampleRate:           return "invalid sample rate";
        case SampleFileError::tooLarge:                return "the file is too large";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer;
    // callers therefore get a text and not null.
    return "unknown error";
}

} // namespace StreamingService
