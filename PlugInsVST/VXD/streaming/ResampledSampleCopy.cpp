#include "ResampledSampleCopy.h"

#include "SampleFileExporter.h"
#include "SampleFileHeaderParser.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace StreamingService
{
namespace
{
/** Opens and parses a file; the file is closed again when it cannot be used. */
std::FILE* OpenParsed (const std::string& path, SampleFileFormat& format, SampleFileError& error)
{
    std::FILE* file = std::fopen (path.c_str(), "rb");
    if (file == nullptr)
    {
        error = SampleFileError::fileNotOpen;
        return nullptr;
    }
    error = SampleFileHeaderParser::Parse (file, format);
    if (error != SampleFileError::none)
    {
        std::fclose (file);
        return nullptr;
    }
    std::rewind (file);
    return file;
}
} // namespace

std::string ResampledSampleCopy::SuffixFor (int engineRate)
{
    switch (engineRate)
    {
        case 44100: return ".wav.44100";
        case 48000: return ".wav.48000";
        case 88200: return ".wav.88200";
        case 96000: return ".wav.96000";
        default:    return {};
    }
}

std::string ResampledSampleCopy::CopyPathFor (const std::string& sourcePath, int engineRate)
{
    const std::string suffix = SuffixFor (engineRate);
    if (suffix.empty())
        return {};

    const size_t nameStart = sourcePath.find_last_of ("/\\");
    const size_t dot = sourcePath.find_last_of ('.');
    const bool dotInName = dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart);
    return (dotInName ? sourcePath.substr (0, dot) : sourcePath) + suffix;
}

ResampledSampleCopy::Result ResampledSampleCopy::Open (const std::string& sourcePath, double engineRate)
{
    Result result;
    result.path = sourcePath;

    SampleFileFormat sourceFormat;
    std::FILE* source = OpenParsed (sourcePath, sourceFormat, result.error);
    if (source == nullptr)
    {
        result.status = result.error == SampleFileError::fileNotOpen ? Status::sourceNotFound : Status::sourceUnreadable;
        return result;
    }

    const int rate = (int) engineRate;
    if ((int) sourceFormat.sampleRate == rate)
    {
        result.status = Status::sameRate;
        result.file = source;
        result.format = sourceFormat;
        return result;
    }

    const std::string copyPath = CopyPathFor (sourcePath, rate);
    if (copyPath.empty())
    {
        std::fclose (source);
        result.status = Status::unsupportedEngineRate;
        return result;
    }

    SampleFileFormat copyFormat;
    SampleFileError copyError = SampleFileError::none;
    if (std::FILE* copy = OpenParsed (copyPath, copyFormat, copyError))
    {
        if ((int) copyFormat.sampleRate == rate)
        {
            std::fclose (source);
            result.status = Status::copyOpened;
            result.file = copy;
            result.format = copyFormat;
            result.path = copyPath;
            return result;
        }
        // A copy at the wrong rate is replaced like a missing one.
        std::fclose (copy);
    }

    result = MakeCopy (source, sourceFormat, copyPath, rate);
    std::fclose (source);
    return result;
}

ResampledSampleCopy::Result ResampledSampleCopy::MakeCopy (std::FILE* source, const SampleFileFormat& sourceFormat,
                                                           const std::string& copyPath, int engineRate)
{
    Result result;
    result.path = copyPath;
    result.status = Status::copyFailed;

    // A fresh name next to the copy, created exclusively with the usual
    // permissions (the umask applies), so the rename stays within one folder.
    static std::atomic<unsigned> serial { 0 };
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt)
    {
        temporary = copyPath + ".tmp" + std::to_string ((long) getpid()) + "-" + std::to_string (serial++);
        descriptor = open (temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    if (descriptor < 0)
    {
        std::perror ("write");
        return result;
    }

    std::FILE* target = fdopen (descriptor, "w+b");
    if (target == nullptr)
    {
        std::perror ("write");
        close (descriptor);
        unlink (temporary.c_str());
        return result;
    }

    SampleFileFormat written;
    bool ok = SampleFileExporter::Export (source, sourceFormat, target, written, (float) engineRate) == 0;
    ok = ok && std::fflush (target) == 0 && fsync (fileno (target)) == 0;
    ok = (std::fclose (target) == 0) && ok;
    ok = ok && std::rename (temporary.c_str(), copyPath.c_str()) == 0;
    if (! ok)
    {
        std::perror ("write");
        unlink (temporary.c_str());
        return result;
    }

    result.file = OpenParsed (copyPath, result.format, result.error);
    if (result.file != nullptr)
        result.status = Status::copyCreated;
    return result;
}

} // namespace StreamingService
