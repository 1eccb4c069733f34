/*
 * Opens a sample at the engine's rate: the sample itself when the rates match, else a resampled
 * copy, which is looked up first and written only when none fits. The four-argument Open does the
 * work, and the shorter ones supply the cache folder and allow writing beside the sample. Lookup
 * and writing share one order of preference, beside the sample and then in the cache. Copy names
 * depend only on the source path and the rate, so a later run finds what an earlier one wrote. The
 * source stream is closed on every path except the one that hands it to the caller.
 */
#include "ResampledSampleCopy.h"

#include "SampleFileExporter.h"
#include "SampleFileHeaderParser.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "platform/files/PendingFile.h"
#include "platform/files/RegularFile.h"
#include "platform/folders/SystemFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace StreamingService
{
namespace
{
/** Opens (only a regular file, never waiting on the open) and parses a
    file; the file is closed again when it cannot be used. */
std::FILE* OpenParsed (const std::string& path, SampleFileFormat& format, SampleFileError& error, std::string* openError = nullptr)
{
    std::string why;
    std::FILE* file = platform::RegularFile::OpenStdio (path, why);
    if (file == nullptr)
    {
        error = SampleFileError::fileNotOpen;
        if (openError != nullptr)
            *openError = why;
        return nullptr;
    }
    error = SampleFileHeaderParser::Parse (file, format);
    if (error != SampleFileError::none)
    {
        std::fclose (file);
        return nullptr;
    }
    // Parsing moves the file position about, so callers get the stream back at byte 0.
    std::rewind (file);
    return file;
}

/** FNV-1a over the bytes: a name that stays the same from run to run. */
uint64_t StableHash (const std::string& text) noexcept
{
    // The result feeds the names of cached files, so changing either constant would orphan the
    // copies already in the cache.
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string FolderOf (const std::string& path)
{
    const size_t slash = path.find_last_of ('/');
    // The folder is only asked about write access, so each case must name a real one:
    // "kick.wav.48000" gives ".", "/kick.wav.48000" gives "/" and "/a/kick.wav.48000" gives "/a".
    return slash == std::string::npos ? std::string (".") : (slash == 0 ? std::string ("/") : path.substr (0, slash));
}
} // namespace

std::string ResampledSampleCopy::SuffixFor (int engineRate)
{
    // Every rate the engine plays at gets its copies, named after it as the
    // four common rates always were: a project's samples sound at their pitch
    // at 32 kHz or 192 kHz as they do at 48 kHz.
    if ((double) engineRate < NORVELL_VEXEL::minSupportedSampleRate || (double) engineRate > NORVELL_VEXEL::maxSupportedSampleRate)
        return {};
    return ".wav." + std::to_string (engineRate);
}

std::string ResampledSampleCopy::CopyPathFor (const std::string& sourcePath, int engineRate)
{
    const std::string suffix = SuffixFor (engineRate);
    if (suffix.empty())
        return {};

    const size_t nameStart = sourcePath.find_last_of ("/\\");
    const size_t dot = sourcePath.find_last_of ('.');
    // A dot counts only after the last separator: at 48000, "/lib.v2/kick" becomes
    // "/lib.v2/kick.wav.48000" and is not cut at "/lib".
    const bool dotInName = dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart);
    return (dotInName ? sourcePath.substr (0, dot) : sourcePath) + suffix;
}

std::string ResampledSampleCopy::DefaultCacheFolder()
{
    return platform::SystemFolders::GetDataFolder (NORVELL_VEXEL::NorvellFindFolder::makerName,
                                                   NORVELL_VEXEL::NorvellFindFolder::productName)
        .getChildFile ("Sample Cache")
        .getFullPathName()
        .toStdString();
}

std::string ResampledSampleCopy::CachePathFor (const std::string& sourcePath, int engineRate, const std::string& cacheFolder)
{
    // Only the file name of this path is used below, so cached and neighbouring copies are named
    // alike after the prefix.
    const std::string beside = CopyPathFor (sourcePath, engineRate);
    if (beside.empty())
        return {};
    const size_t nameStart = beside.find_last_of ("/\\");
    const std::string name = nameStart == std::string::npos ? beside : beside.substr (nameStart + 1);
    // The prefix needs 16 hex digits, a dash and the closing zero, 18 bytes in all. The hash
    // covers the source path with its folders and extension, so "/a/kick.wav" and "/b/kick.wav"
    // get different prefixes.
    char prefix[20];
    std::snprintf (prefix, sizeof (prefix), "%016llx-", (unsigned long long) StableHash (sourcePath));
    return cacheFolder + "/" + prefix + name;
}

bool ResampledSampleCopy::OpenExistingCopy (const std::string& copyPath, int engineRate, Result& result)
{
    SampleFileFormat copyFormat;
    SampleFileError copyError = SampleFileError::none;
    std::FILE* copy = OpenParsed (copyPath, copyFormat, copyError);
    if (copy == nullptr)
        return false;
    // A copy at the wrong rate is replaced like a missing one.
    if ((int) copyFormat.sampleRate != engineRate)
    {
        std::fclose (copy);
        return false;
    }
    // The result is filled in only once the copy is accepted, so a failed lookup leaves it as it
    // was for the next attempt.
    result.status = Status::copyOpened;
    result.file = copy;
    result.format = copyFormat;
    result.path = copyPath;
    return true;
}

ResampledSampleCopy::Result ResampledSampleCopy::Open (const std::string& sourcePath, double engineRate)
{
    return Open (sourcePath, engineRate, DefaultCacheFolder());
}

ResampledSampleCopy::Result ResampledSampleCopy::Open (const std::string& sourcePath, double engineRate,
                                                       const std::string& cacheFolder)
{
    return Open (sourcePath, engineRate, cacheFolder, true);
}

ResampledSampleCopy::Result ResampledSampleCopy::Open (const std::string& sourcePath, double engineRate,
                                                       const std::string& cacheFolder, bool besideSource)
{
    Result result;
    result.path = sourcePath;

    SampleFileFormat sourceFormat;
    std::FILE* source = OpenParsed (sourcePath, sourceFormat, result.error, &result.openError);
    if (source == nullptr)
    {
        result.status = result.error == SampleFileError::fileNotOpen ? Status::sourceNotFound : Status::sourceUnreadable;
        return result;
    }

    // Rates are compared as whole hertz, with any fraction dropped. This test comes before the
    // range check, so a sample already at the engine's rate opens even where no copy could be
    // named.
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

    const std::string cachePath = CachePathFor (sourcePath, rate, cacheFolder);
    // The second lookup runs only when the first finds nothing usable, so at most one copy is open
    // here and the source is no longer needed.
    if (OpenExistingCopy (copyPath, rate, result) || OpenExistingCopy (cachePath, rate, result))
    {
        std::fclose (source);
        return result;
    }

    // Beside the sample where its folder takes new files, else in the cache.
    const bool besideWritable = besideSource && access (FolderOf (copyPath).c_str(), W_OK) == 0;
    // This status is what leads into the cache branch, both when writing beside the sample is
    // ruled out and when MakeCopy tried it and failed.
    result.status = Status::copyFailed;
    if (besideWritable)
        result = MakeCopy (source, sourceFormat, copyPath, rate);
    if (result.status == Status::copyFailed)
    {
        // A failure to create the folder is not reported here: the write that follows then fails
        // and gives copyFailed.
        std::error_code ignored;
        std::filesystem::create_directories (cacheFolder, ignored);
        result = MakeCopy (source, sourceFormat, cachePath, rate);
    }
    std::fclose (source);
    return result;
}

ResampledSampleCopy::Result ResampledSampleCopy::MakeCopy (std::FILE* source, const SampleFileFormat& sourceFormat,
                                                           const std::string& copyPath, int engineRate)
{
    Result result;
    result.path = copyPath;
    result.status = Status::copyFailed;

    // Written beside the copy's place and renamed into it, so a copy is never seen half written.
    platform::PendingFile pending (copyPath);
    std::FILE* target = pending.OpenStdio();
    SampleFileFormat written;
    bool ok = target != nullptr && SampleFileExporter::Export (source, sourceFormat, target, written, (float) engineRate) == 0;
    // The close stands left of the && so that it runs after a failed export too. It must come
    // before the commit, since buffered bytes may reach the file only on closing.
    ok = pending.CloseStdio (target) && ok;
    ok = ok && pending.Commit();
    if (! ok)
    {
        std::fprintf (stderr, "write: %s\n", pending.HasFailed() ? pending.GetError().c_str() : "the resampled copy failed");
        return result;
    }

    // The finished copy is read back through the parser, so the returned format is that of the
    // file on disk. If this fails, the status stays copyFailed and the error says why.
    result.file = OpenParsed (copyPath, result.format, result.error);
    if (result.file != nullptr)
        result.status = Status::copyCreated;
    return result;
}

} // namespace StreamingService
