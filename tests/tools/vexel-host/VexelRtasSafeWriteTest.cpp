// vexel-host asking the plug-in to write where it cannot, or must not: a save
// on a full disk (a file size limit stands for one) says so and leaves
// nothing half written; exports and states go only to a regular file or a
// free name; every refusal says why, and what a killed write left behind is
// gone at the next start.

#include "BadInputHostFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using vexel_test::HostRun;
using vexel_test::ProjectFileBytes;
namespace fs = std::filesystem;

class VexelRtasSafeWriteTest : public vexel_test::BadInputHostFixture
{
protected:
    /** Every pending file ("<name>.new-...") below `root`. */
    static std::vector<fs::path> PendingFiles (const fs::path& root)
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator (root))
            if (entry.path().filename().string().find (".new-") != std::string::npos)
                found.push_back (entry.path());
        return found;
    }
};
} // namespace

// Below 150 KB a file the project's sample that is larger cannot be copied;
// below 64 KB not even the project's file can be.
TEST_F (VexelRtasSafeWriteTest, ASaveThatCannotFinishOnAFullDiskSaysSoAndLeavesNothingHalfWritten)
{
    InstallLibrary();
    for (const char* limit : { "--fsize=150000", "--fsize=60000" })
    {
        SCOPED_TRACE (limit);
        const HostRun run = Run ({ "--project", "Tape Samples", "--blocks", "4" }, { "0 save-project Full" }, limit);
        EXPECT_EQ (Result (run, "save-project"), "0") << run.out << run.err;
        EXPECT_TRUE (Says (run, "\"Full\" cannot be saved")) << run.err;
        EXPECT_FALSE (fs::exists (Library() / "User" / "Full")) << "no part of the project is left";
        EXPECT_TRUE (PendingFiles (Library()).empty());
    }
    const HostRun after = Run ({ "--blocks", "2" }, { "0 load-project Full" });
    EXPECT_EQ (Result (after, "load-project"), "0") << "the library never had it";

    // With room, the same save writes the whole project.
    const HostRun room = Run ({ "--project", "Tape Samples", "--blocks", "4" }, { "0 save-project Full" });
    EXPECT_EQ (Result (room, "save-project"), "1") << room.err;
    EXPECT_TRUE (fs::is_regular_file (Library() / "User" / "Full" / "Full.dat"));
}

TEST_F (VexelRtasSafeWriteTest, ExportsAndStatesGoOnlyToARegularFileOrAFreeName)
{
    InstallLibrary();
    fs::create_directories (folder / "empty-folder");
    ASSERT_TRUE (MakePipe (folder / "pipe"));
    fs::create_symlink ("/dev/null", folder / "device-link");

    for (const char* target : { "empty-folder", "pipe", "device-link" })
    {
        SCOPED_TRACE (target);
        const std::string path = (folder / target).string();
        const fs::file_type before = fs::symlink_status (folder / target).type();
        // In one block: a failed command ends the run after its block.
        const HostRun run = Run ({ "--blocks", "4" }, { "0 export-project " + path, "0 export-audio A 1 " + path, "0 save-state " + path }, {}, 60);
        EXPECT_NE (run.exitCode, 124) << "no write waited on the target";
        EXPECT_EQ (Result (run, "export-project"), "0") << run.out << run.err;
        EXPECT_EQ (Result (run, "export-audio"), "0") << run.out << run.err;
        EXPECT_NE (run.err.find ("cannot write state file"), std::string::npos) << run.err;
        EXPECT_TRUE (Says (run, "The export to")) << run.err;
        EXPECT_EQ (fs::symlink_status (folder / target).type(), before) << "what lies at the target stays";
        EXPECT_TRUE (PendingFiles (folder).empty());
    }
    EXPECT_TRUE (fs::is_empty (folder / "empty-folder"));
    EXPECT_EQ (fs::read_symlink (folder / "device-link"), "/dev/null");

    // Regular files and free names are written.
    ProjectFileBytes::WriteFile (folder / "old.vxk", "an older export");
    const HostRun run = Run ({ "--blocks", "4" }, { "0 export-project " + (folder / "old.vxk").string(),
                                                     "0 export-audio A 1 " + (folder / "new.wav").string(),
                                                     "0 save-state " + (folder / "new.state").string() });
    EXPECT_EQ (Result (run, "export-project"), "1") << run.err;
    EXPECT_EQ (Result (run, "export-audio"), "1") << run.err;
    EXPECT_NE (Bytes (folder / "old.vxk"), "an older export");
    EXPECT_GT (fs::file_size (folder / "new.wav"), 44u);
    EXPECT_TRUE (fs::is_regular_file (folder / "new.state"));
}

TEST_F (VexelRtasSafeWriteTest, EveryRefusalSaysWhy)
{
    InstallLibrary();
    {
        const auto saved = Run ({ "--project", "Tape Samples", "--blocks", "2" }, { "0 save-project Tapes" });
        ASSERT_EQ (Result (saved, "save-project"), "1") << saved.err;
    }
    // A sample that is there but is no sound file.
    fs::path sample;
    for (const auto& entry : fs::directory_iterator (Library() / "User" / "Tapes" / "Audio" / "Drum1" / "Layer1"))
        sample = entry.path();
    ASSERT_FALSE (sample.empty());
    ProjectFileBytes::WriteFile (sample, "not a sound at all");

    const HostRun run = Run ({ "--blocks", "60" }, { "0 load-project Nothing Such", "0 load-project Tapes", "0 save-project One",
                                                     "0 save-project Two" });
    EXPECT_TRUE (Says (run, "The library has no project \"Nothing Such\"")) << run.err;
    EXPECT_TRUE (Says (run, "cannot be read (not an AIFF or WAV file)")) << run.err;
    EXPECT_FALSE (Says (run, "No file")) << "a file that is there is not told as missing";
    EXPECT_TRUE (Says (run, "The save is refused: a load or a save is still under way")) << run.err;
    for (const auto& line : run.Lines ("save-project "))
    {
        if (vexel_test::Field (line, "result") == "0")
        {
            EXPECT_TRUE (Says (run, "refused")) << line;
        }
    }
}

// A process killed while it writes leaves its pending file: it names its
// writer, and the next start removes it once that process is gone (as older
// writers' unnamed ones), in the library and in the settings folders.
TEST_F (VexelRtasSafeWriteTest, LeftoversOfAKilledWriteAreRemovedAtTheNextStart)
{
    InstallLibrary();
    const std::vector<fs::path> leftovers = {
        Library() / "Factory" / "Analog Heat" / "Analog Heat.dat.new-999999999-AbCdEf",
        Library() / "User" / "Mine" / "Mine.dat.new-AbCdEf",
        Settings() / "plugin.prefs.new-999999998-Zz0Zz0",
        Settings() / "Cache" / "entry.zcache.new-999999997-Yy1Yy1",
        folder / "config" / "Norvell" / "Vexel" / "registry.xml.new-999999996-Xx2Xx2",
    };
    const fs::path kept = Library() / "User" / "Mine" / "notes.new-things.txt";
    for (const auto& path : leftovers)
    {
        fs::create_directories (path.parent_path());
        ProjectFileBytes::WriteFile (path, "half a file");
    }
    ProjectFileBytes::WriteFile (kept, "the user's own");

    const HostRun run = Run ({ "--blocks", "2" }, {});
    ASSERT_EQ (run.exitCode, 0) << run.err;
    for (const auto& path : leftovers)
        EXPECT_FALSE (fs::exists (path)) << path;
    EXPECT_EQ (Bytes (kept), "the user's own") << "a name that is no pending file's stays";
}
