/*
 * Checks how a sample is opened for a given engine rate: directly when the rates agree, otherwise
 * through a converted WAV copy that is made once and then reused. Open looks for a usable copy,
 * creates one beside the sample or in a cache folder, and returns a status together with the open
 * file, its path and its format. The tests prepare folders on disk, call Open and compare the
 * status, the converted length and the folder's contents. Files they get back are closed by the
 * tests through Close.
 */
#include "SampleFileFixtures.h"

#include "VXD/streaming/ResampledSampleCopy.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace StreamingService;
using namespace fixtures;

namespace
{
// Each sample has the same value, since these tests look at rates, lengths and files rather than
// at the converted sound.
Bytes ToneWav (uint32_t rate, int frames)
{
    WavSpec spec;
    spec.rate = rate;
    spec.data = PackInt16 (std::vector<int32_t> ((size_t) frames, 1000));
    return MakeWav (spec);
}

// Lists files and folders directly inside the folder. The names are sorted because the directory
// iterator gives no fixed order, and the tests compare whole lists.
std::vector<std::string> FolderContents (const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator (folder))
        names.push_back (entry.path().filename().string());
    std::sort (names.begin(), names.end());
    return names;
}

// Clearing the pointer makes a second call harmless.
void Close (ResampledSampleCopy::Result& r)
{
    if (r.file != nullptr)
        std::fclose (r.file);
    r.file = nullptr;
}
} // namespace

TEST (ResampledSampleCopy, CopyNamesReplaceTheFileExtensionOnly)
{
    struct Case { const char* source; int rate; const char* copy; };
    const Case cases[] = {
        { "/lib/Drums/kick.aif", 48000, "/lib/Drums/kick.wav.48000" },
        { "/lib/Drums/kick.wav", 44100, "/lib/Drums/kick.wav.44100" },
        { "/lib/v1.2/kick", 88200, "/lib/v1.2/kick.wav.88200" },
        { "/lib/kick.take.2.aiff", 96000, "/lib/kick.take.2.wav.96000" },
        { "kick", 44100, "kick.wav.44100" },
        { "C:\\lib\\kit.v2\\snare", 48000, "C:\\lib\\kit.v2\\snare.wav.48000" },
        { "/lib/kick.aif", 22050, "/lib/kick.wav.22050" },
        { "/lib/kick.aif", 192000, "/lib/kick.wav.192000" },
        { "/lib/kick.aif", 16000, "" },     // a rate the engine refuses
        { "/lib/kick.aif", 768000, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ResampledSampleCopy::CopyPathFor (c.source, c.rate), c.copy) << c.source;
}

TEST (ResampledSampleCopy, MakesTheCopyOnceNextToTheSampleAndThenReusesIt)
{
    // The double extension shows that only the last one is replaced: kick.aif.wav leads to
    // kick.aif.wav.48000.
    const std::string source = WriteFile ("copy-once", "kick.aif.wav", ToneWav (44100, 4410));
    const std::string folder = std::filesystem::path (source).parent_path().string();

    auto made = ResampledSampleCopy::Open (source, 48000.0);
    ASSERT_EQ (made.status, ResampledSampleCopy::Status::copyCreated);
    ASSERT_TRUE (made.IsOpen());
    EXPECT_EQ (made.path, folder + "/kick.aif.wav.48000");
    EXPECT_EQ (made.format.sampleRate, 48000.0f);
    // The duration is kept: 4410 frames at 44100 last 0.1 s, which is 4800 frames at 48000.
    EXPECT_EQ (made.format.frameCount, 4800);
    // The file is handed over positioned at its start, even though it has just been created.
    EXPECT_EQ (std::ftell (made.file), 0);
    Close (made);
    EXPECT_EQ (FolderContents (folder), (std::vector<std::string> { "kick.aif.wav", "kick.aif.wav.48000" }))
        << "no temporary file is left behind";

    // An unchanged modification time shows that the second Open used the copy without writing it
    // again.
    const auto modified = std::filesystem::last_write_time (folder + "/kick.aif.wav.48000");
    auto reused = ResampledSampleCopy::Open (source, 48000.0);
    EXPECT_EQ (reused.status, ResampledSampleCopy::Status::copyOpened);
    EXPECT_EQ (reused.format.frameCount, 4800);
    EXPECT_EQ (std::filesystem::last_write_time (folder + "/kick.aif.wav.48000"), modified);
    Close (reused);

    // With equal rates the sample itself is opened, so the path is the source and the length stays
    // 4410.
    auto same = ResampledSampleCopy::Open (source, 44100.0);
    EXPECT_EQ (same.status, ResampledSampleCopy::Status::sameRate);
    EXPECT_EQ (same.path, source);
    EXPECT_EQ (same.format.frameCount, 4410);
    Close (same);
}

// An existing copy is judged by its content, not by its name. The first one has a cut-off header;
// the second is a valid WAV whose name says 44100 but whose header says 22050. Both must be made
// again from the source, where 960 frames at 48000 become 882 at 44100.
TEST (ResampledSampleCopy, ABrokenOrWrongRateCopyIsReplaced)
{
    const std::string source = WriteFile ("copy-replace", "snare.wav", ToneWav (48000, 960));
    const std::string copy = WriteFile ("copy-replace", "snare.wav.44100", Bytes { 'R', 'I', 'F', 'F', 1, 2 });

    auto fromBroken = ResampledSampleCopy::Open (source, 44100.0);
    ASSERT_EQ (fromBroken.status, ResampledSampleCopy::Status::copyCreated);
    EXPECT_EQ (fromBroken.format.frameCount, 882);
    Close (fromBroken);

    WriteFile ("copy-replace", "snare.wav.44100", ToneWav (22050, 10));
    auto fromWrongRate = ResampledSampleCopy::Open (source, 44100.0);
    ASSERT_EQ (fromWrongRate.status, ResampledSampleCopy::Status::copyCreated);
    EXPECT_EQ (fromWrongRate.format.sampleRate, 44100.0f);
    Close (fromWrongRate);
}

// Each failure has its own status and returns no open file. The source is valid throughout, so the
// refused rate and the blocked copy are not caused by the sample.
TEST (ResampledSampleCopy, FailuresSayWhyAndLeaveNothingOpen)
{
    const std::string source = WriteFile ("copy-fail", "hat.wav", ToneWav (44100, 100));
    // Serves twice: as a source that is no audio file, and later as a cache path under which
    // nothing can be created because it is a regular file.
    const std::string garbage = WriteFile ("copy-fail", "notes.txt", Bytes (64, 'x'));

    auto unsupported = ResampledSampleCopy::Open (source, 16000.0);
    EXPECT_EQ (unsupported.status, ResampledSampleCopy::Status::unsupportedEngineRate);
    EXPECT_FALSE (unsupported.IsOpen());

    auto missing = ResampledSampleCopy::Open (source + ".gone", 48000.0);
    EXPECT_EQ (missing.status, ResampledSampleCopy::Status::sourceNotFound);
    EXPECT_FALSE (missing.IsOpen());

    auto unreadable = ResampledSampleCopy::Open (garbage, 48000.0);
    EXPECT_EQ (unreadable.status, ResampledSampleCopy::Status::sourceUnreadable);
    EXPECT_EQ (unreadable.error, SampleFileError::unknownContainer);
    EXPECT_FALSE (unreadable.IsOpen());

    // The copy's name is taken by a folder and the cache cannot be made (its
    // place is a file): the renames fail, the temporary files go, and both
    // places are left as they were.
    const std::string folder = std::filesystem::path (source).parent_path().string();
    // The inner folder keeps the blocking folder from being empty, so a rename cannot put a file
    // in its place.
    std::filesystem::create_directories (folder + "/hat.wav.48000/inside");
    auto blocked = ResampledSampleCopy::Open (source, 48000.0, garbage);
    EXPECT_EQ (blocked.status, ResampledSampleCopy::Status::copyFailed);
    EXPECT_FALSE (blocked.IsOpen());
    EXPECT_EQ (FolderContents (folder), (std::vector<std::string> { "hat.wav", "hat.wav.48000", "notes.txt" }));
    EXPECT_TRUE (std::filesystem::is_directory (folder + "/hat.wav.48000/inside"));
}

TEST (ResampledSampleCopy, WhereTheSamplesFolderTakesNoCopyItGoesToTheCacheAndIsReusedThere)
{
    const std::string source = WriteFile ("copy-cache/lib", "clap.wav", ToneWav (44100, 441));
    // The twin has the same file name but twice the length, so a mix-up of the two copies shows in
    // the frame count: 441 frames become 480, and 882 become 960.
    const std::string twin = WriteFile ("copy-cache/other", "clap.wav", ToneWav (44100, 882));
    const std::string folder = std::filesystem::path (source).parent_path().string();
    const std::string cache = MakeFolder ("copy-cache/cache");
    // The copy's place next to the sample is taken.
    std::filesystem::create_directories (folder + "/clap.wav.48000");

    auto made = ResampledSampleCopy::Open (source, 48000.0, cache);
    ASSERT_EQ (made.status, ResampledSampleCopy::Status::copyCreated);
    EXPECT_EQ (made.path, ResampledSampleCopy::CachePathFor (source, 48000, cache));
    EXPECT_EQ (std::filesystem::path (made.path).parent_path(), std::filesystem::path (cache));
    EXPECT_EQ (made.format.frameCount, 480);
    Close (made);
    EXPECT_EQ (FolderContents (folder), (std::vector<std::string> { "clap.wav", "clap.wav.48000" }));

    // The place beside the sample is still taken, so Open has to find the earlier copy in the
    // cache by itself.
    auto reused = ResampledSampleCopy::Open (source, 48000.0, cache);
    EXPECT_EQ (reused.status, ResampledSampleCopy::Status::copyOpened);
    EXPECT_EQ (reused.path, made.path);
    Close (reused);

    // A sample of the same name elsewhere gets a copy of its own.
    EXPECT_NE (ResampledSampleCopy::CachePathFor (twin, 48000, cache), made.path);
    // Blocks the place beside the twin as well, so that its copy also has to go to the cache.
    std::filesystem::create_directories (std::filesystem::path (twin).parent_path() / "clap.wav.48000");
    auto other = ResampledSampleCopy::Open (twin, 48000.0, cache);
    ASSERT_EQ (other.status, ResampledSampleCopy::Status::copyCreated);
    EXPECT_EQ (other.format.frameCount, 960);
    Close (other);
    EXPECT_EQ (FolderContents (cache).size(), 2u) << "no temporary file is left behind";

    // The default cache lies in the data folder of our own (the test's private one).
    EXPECT_NE (ResampledSampleCopy::DefaultCacheFolder().find ("Norvell/Vexel/Sample Cache"), std::string::npos);
}

TEST (ResampledSampleCopy, ASampleOfAnotherFolderGetsItsCopyInTheCacheEvenWhereItsFolderWouldTakeIt)
{
    // A shared project's sample: its folder is writable, yet nothing of ours goes there.
    const std::string source = WriteFile ("copy-shared/samples", "rim.wav", ToneWav (44100, 441));
    const std::string folder = std::filesystem::path (source).parent_path().string();
    const std::string cache = MakeFolder ("copy-shared/cache");

    // The last argument, false, rules out the sample's own folder, so the cache is used although
    // nothing blocks the place beside the sample.
    auto made = ResampledSampleCopy::Open (source, 48000.0, cache, false);
    ASSERT_EQ (made.status, ResampledSampleCopy::Status::copyCreated);
    EXPECT_EQ (made.path, ResampledSampleCopy::CachePathFor (source, 48000, cache));
    Close (made);
    EXPECT_EQ (FolderContents (folder), (std::vector<std::string> { "rim.wav" }));

    // The same argument is needed again for the lookup to be tested under the same condition; the
    // copy must come from the cache.
    auto reused = ResampledSampleCopy::Open (source, 48000.0, cache, false);
    EXPECT_EQ (reused.status, ResampledSampleCopy::Status::copyOpened);
    EXPECT_EQ (reused.path, made.path);
    Close (reused);
}
