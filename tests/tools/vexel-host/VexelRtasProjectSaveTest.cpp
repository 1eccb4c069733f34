// vexel-host asking the plug-in to save its project into the library of a
// fresh data folder and to load library projects by name: a saved project
// that the next run starts with renders exactly as the host's state of the
// instance it was saved from, and one loaded by name carries its own sound.

#include "RtasHostFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using vexel_test::Field;
using vexel_test::HostRun;
namespace fs = std::filesystem;

class VexelRtasProjectSaveTest : public vexel_test::GrooveHostFixture
{
protected:
    /** vexel-host with its data and configuration folders under `root`, the
        engine settled first, every line of `lines` a script line; exit status
        3 when one of them is to fail. */
    HostRun Run (const fs::path& root, std::vector<std::string> args, const std::vector<std::string>& lines, int exitCode = 0)
    {
        args.insert (args.end(), { "--settle-exactly", "200", "--quiet-controls", "--input", "silence" });
        vexel_test::AppendScript (args, lines);
        const std::string environment = vexel_test::PrivateDataEnvironment (root);
        if (! fs::exists (LibraryOf (root)))
            StartWithTheDefaultProject (root);
        auto run = Host (args, VEXEL_HOST_PATH, environment);
        EXPECT_EQ (run.exitCode, exitCode) << run.out << run.err;
        return run;
    }

    /** A render of `blocks` blocks into `output` (a folder of this test). */
    HostRun Render (const fs::path& root, const std::string& output, const std::vector<std::string>& lines,
                    std::vector<std::string> args = {})
    {
        fs::create_directories (folder / output);
        args.insert (args.end(), { "--blocks", "120", "--output-dir", (folder / output).string() });
        return Run (root, args, lines);
    }

    static fs::path User (const fs::path& root) { return LibraryOf (root) / "User"; }

    static std::vector<std::string> Results (const HostRun& run, const std::string& command)
    {
        std::vector<std::string> results;
        for (const auto& line : run.Lines (command + " "))
            results.push_back (Field (line, "result"));
        return results;
    }

    /** The names the plug-in says the projects were saved under. */
    static std::vector<std::string> Saved (const HostRun& run)
    {
        static const std::string said = "Vexel: the project was saved as \"";
        std::vector<std::string> names;
        for (const auto& line : run.Lines (said))
            names.push_back (line.substr (said.size(), line.find ('"', said.size()) - said.size()));
        return names;
    }

    std::string Bytes (const fs::path& name)
    {
        std::ifstream in (folder / name, std::ios::binary);
        return { std::istreambuf_iterator<char> (in), {} };
    }
};
} // namespace

TEST_F (VexelRtasProjectSaveTest, ASavedProjectReloadsInTheNextRunAndSoundsAsTheStateItWasSavedFrom)
{
    const fs::path library = folder / "library";
    const fs::path state = folder / "quiet.state";
    // The bass drum's channel turned right down, then the project saved as a
    // new user project (and the host's state of the instance kept aside).
    const auto saved = Run (library, { "--blocks", "8", "--save-state", state.string() },
                            { "0 parameter 39 0.1", "0 save-project Quiet" });
    EXPECT_EQ (Results (saved, "save-project"), (std::vector<std::string> { "1" })) << saved.out << saved.err;
    ASSERT_TRUE (fs::is_regular_file (User (library) / "Quiet" / "Quiet.dat")) << saved.out;

    // The next run in that data folder starts with the saved project.
    Render (library, "reloaded", { "0 play" });
    // The host's state restored in a data folder that has never seen it.
    Render (folder / "elsewhere", "restored", { "0 play" }, { "--load-state", state.string() });
    // The factory project as a fresh data folder plays it.
    Render (folder / "fresh", "factory", { "0 play" });

    const std::string reloaded = Bytes ("reloaded/slot1-main.wav");
    ASSERT_GT (reloaded.size(), 100000u);
    EXPECT_TRUE (reloaded == Bytes ("restored/slot1-main.wav")) << "the saved file holds what the state holds";
    EXPECT_FALSE (reloaded == Bytes ("factory/slot1-main.wav")) << "the change was saved with the project";
}

TEST_F (VexelRtasProjectSaveTest, ProjectsLoadByNameAndNamesTheLibraryLacksOrBusyLoadsAreRefused)
{
    const fs::path library = folder / "library";
    // Each step right after the engine settled, so nothing is under way but
    // what the step starts: a save while the first one's project is still on
    // its way to the engine is refused and leaves nothing behind.
    const auto made = Run (library, { "--blocks", "8" }, { "0 save-project Loud", "0 save-project Refused" }, 3);
    EXPECT_EQ (Results (made, "save-project"), (std::vector<std::string> { "1", "0" })) << made.out << made.err;
    EXPECT_NE (made.err.find ("script line 2, slot 1: save-project \"Refused\": the project was not saved"), std::string::npos)
        << made.err;
    EXPECT_FALSE (fs::exists (User (library) / "Refused")) << "a refused save leaves no copy in the library";
    const auto quietened = Run (library, { "--blocks", "8" }, { "0 parameter 39 0.1", "0 save-project Quiet" });
    EXPECT_EQ (Results (quietened, "save-project"), (std::vector<std::string> { "1" })) << quietened.out << quietened.err;

    // A name the library lacks fails the run and says so; loads by name (any
    // case), each run then keeping the host's state of what it loaded.
    const auto lacking = Run (library, { "--blocks", "8" }, { "0 load-project Nothing Such" }, 3);
    EXPECT_EQ (Results (lacking, "load-project"), (std::vector<std::string> { "0" })) << lacking.out << lacking.err;
    EXPECT_NE (lacking.err.find ("the library holds no project 'Nothing Such'"), std::string::npos) << lacking.err;
    const fs::path loud = folder / "loud.state", quiet = folder / "quiet.state";
    const auto loads = Run (library, { "--blocks", "8", "--save-state", loud.string() }, { "0 load-project loud" });
    EXPECT_EQ (Results (loads, "load-project"), (std::vector<std::string> { "1" })) << loads.out << loads.err;
    const auto back = Run (library, { "--blocks", "8", "--save-state", quiet.string() }, { "0 load-project Quiet" });
    EXPECT_EQ (Results (back, "load-project"), (std::vector<std::string> { "1" })) << back.out << back.err;

    Render (folder / "a", "loud", { "0 play" }, { "--load-state", loud.string() });
    Render (folder / "b", "quiet", { "0 play" }, { "--load-state", quiet.string() });
    Render (folder / "c", "factory", { "0 play" });
    EXPECT_TRUE (Bytes ("loud/slot1-main.wav") == Bytes ("factory/slot1-main.wav")) << "the loud project is the factory one saved";
    EXPECT_FALSE (Bytes ("quiet/slot1-main.wav") == Bytes ("factory/slot1-main.wav")) << "the quiet one was loaded, not kept";
}

TEST_F (VexelRtasProjectSaveTest, SavingAFactoryProjectWritesAUserCopyAndLeavesTheFactoryFileAsItWas)
{
    const fs::path library = folder / "library";
    // The factory project loaded, then (the next run starting with it) changed and saved.
    const auto loaded = Run (library, { "--blocks", "8" }, { "0 load-project Hand Drums" });
    EXPECT_EQ (Results (loaded, "load-project"), (std::vector<std::string> { "1" })) << loaded.out << loaded.err;
    const auto saved = Run (library, { "--blocks", "8" }, { "0 parameter 40 0.2", "0 save-project" });
    EXPECT_EQ (Results (saved, "save-project"), (std::vector<std::string> { "1" })) << saved.out << saved.err;

    // A fresh data folder installs the same factory file.
    Run (folder / "pristine", { "--blocks", "1" }, {});
    const fs::path factoryFile = fs::path ("Factory") / "Hand Drums" / "Hand Drums.dat";
    const fs::path libraryRoot = fs::path ("data") / "Norvell" / "Vexel" / "Vexel Library";
    ASSERT_TRUE (fs::is_regular_file (folder / "pristine" / libraryRoot / factoryFile));
    EXPECT_TRUE (Bytes ("library" / libraryRoot / factoryFile) == Bytes ("pristine" / libraryRoot / factoryFile));
    EXPECT_TRUE (fs::is_regular_file (User (library) / "Hand Drums" / "Hand Drums.dat")) << "a user copy of the same name";
    EXPECT_EQ (Saved (saved), (std::vector<std::string> { "Hand Drums" })) << saved.out;

    // Saved again from the factory project: the User bank has that name now.
    Run (library, { "--blocks", "8" }, { "0 load-project Hand Drums" });
    const auto again = Run (library, { "--blocks", "8" }, { "0 save-project" });
    EXPECT_EQ (Saved (again), (std::vector<std::string> { "Hand Drums2" })) << again.out;
    EXPECT_TRUE (fs::is_regular_file (User (library) / "Hand Drums2" / "Hand Drums2.dat"));
}

TEST_F (VexelRtasProjectSaveTest, ASaveUnderANameTheLibraryHasSaysTheNameItWasSavedUnder)
{
    const fs::path library = folder / "library";
    const auto first = Run (library, { "--blocks", "8" }, { "0 save-project Groove" });
    EXPECT_EQ (Saved (first), (std::vector<std::string> { "Groove" })) << first.out;
    const auto second = Run (library, { "--blocks", "8" }, { "0 save-project Groove" });
    EXPECT_EQ (Results (second, "save-project"), (std::vector<std::string> { "1" })) << second.out << second.err;
    EXPECT_EQ (Saved (second), (std::vector<std::string> { "Groove_2" })) << second.out;
    EXPECT_TRUE (fs::is_regular_file (User (library) / "Groove_2" / "Groove_2.dat"));
    EXPECT_TRUE (fs::is_regular_file (User (library) / "Groove" / "Groove.dat")) << "the first one is kept";
}
