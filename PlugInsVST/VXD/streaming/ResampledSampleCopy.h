#pragma once

#include "SampleFileError.h"
#include "SampleFileFormat.h"

#include <cstdio>
#include <string>

namespace StreamingService
{
/** Opens a sample for an engine rate: the sample itself when its rate is the
    engine's, else its resampled copy ("kick.aif" at 48 kHz is played from
    "kick.wav.48000"), made first when it does not exist yet. The copy goes
    next to the sample where that folder takes new files; where it does not
    (a read-only library, a shared folder) it goes into a cache folder of our
    own, under a name made from the sample's full path so that two samples of
    one name never meet there. A copy is written to a new temporary file in
    the folder it belongs in and renamed over the final name, so an
    interrupted or failed write never leaves a half-written copy behind. */
class ResampledSampleCopy
{
public:
    enum class Status
    {
        sameRate,              // the source itself is open
        copyOpened,            // an existing copy is open
        copyCreated,           // a new copy was written and is open
        unsupportedEngineRate, // the engine refuses its rate (it says so itself)
        sourceNotFound,
        sourceUnreadable,      // see `error`
        copyFailed             // the copy could not be written or read back
    };

    struct Result
    {
        Status status = Status::sourceNotFound;
        std::FILE* file = nullptr;   // open for reading, rewound; the caller owns it
        SampleFileFormat format;
        SampleFileError error = SampleFileError::none;
        std::string openError;       // why the file could not be opened ("it does not exist", "it is a named pipe")
        std::string path;            // the file that is open (or that failed)

        bool IsOpen() const noexcept { return file != nullptr; }
    };

    /** ".wav." and the rate ("wav.44100", ".wav.32000"...) for every rate
        the engine plays at; empty for the rates it refuses. */
    static std::string SuffixFor (int engineRate);

    /** The copy's path: the file name's extension (its last "." and what
        follows) replaced by the suffix, or the suffix appended to a name
        without one. Dots in folder names are never touched. Empty when the
        rate has no suffix. */
    static std::string CopyPathFor (const std::string& sourcePath, int engineRate);

    /** Looks for the copy next to the sample, then in the cache folder. */
    static Result Open (const std::string& sourcePath, double engineRate);
    static Result Open (const std::string& sourcePath, double engineRate, const std::string& cacheFolder);
    /** The same; without `besideSource` a new copy goes to the cache folder
        only (a sample of a shared project's folder, or of anyone else's, gets
        no file of ours beside it). */
    static Result Open (const std::string& sourcePath, double engineRate, const std::string& cacheFolder, bool besideSource);

    /** "Sample Cache" in the data folder. */
    static std::string DefaultCacheFolder();
    /** The copy's path in a cache folder; empty when the rate has no suffix. */
    static std::string CachePathFor (const std::string& sourcePath, int engineRate, const std::string& cacheFolder);

    ResampledSampleCopy() = delete;

private:
    static bool OpenExistingCopy (const std::string& copyPath, int engineRate, Result& result);
    static Result MakeCopy (std::FILE* source, const SampleFileFormat& sourceFormat,
                            const std::string& copyPath, int engineRate);
};

} // namespace StreamingService
