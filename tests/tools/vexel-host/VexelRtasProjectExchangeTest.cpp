// vexel-host asking the plug-in to export its project and to import exported
// projects into the library of a fresh data folder: twice under two names, a
// crafted file whose image name climbs out of the project folder, and a cut
// file that is refused with the library left as it was.

#include "RtasHostFixture.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <fstream>
#include <set>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using vexel_test::Field;
using vexel_test::HostRun;
namespace fs = std::filesystem;

class VexelRtasProjectExchangeTest : public vexel_test::RtasHostFixture
{
protected:
    /** vexel-host with the data and configuration folders under `root`; 3 when a command is to fail. */
    HostRun Run (const fs::path& root, const std::vector<std::string>& lines, int exitCode = 0)
    {
        std::vector<std::string> args = { "--blocks", "4", "--quiet-controls" };
        vexel_test::AppendScript (args, lines);
        const std::string environment = vexel_test::PrivateDataEnvironment (root);
        auto run = Host (args, VEXEL_HOST_PATH, environment);
        EXPECT_EQ (run.exitCode, exitCode) << run.out << run.err;
        return run;
    }

    static fs::path User (const fs::path& root) { return LibraryOf (root) / "User"; }

    static std::string Bytes (const fs::path& file)
    {
        std::ifstream in (file, std::ios::binary);
        return { std::istreambuf_iterator<char> (in), {} };
    }

    static void Write (const fs::path& file, const std::string& bytes)
    {
        std::ofstream out (file, std::ios::binary);
        out.write (bytes.data(), (std::streamsize) bytes.size());
    }

    /** Every file under `root` by its path there. */
    static std::set<std::string> FilesUnder (const fs::path& root)
    {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator (root))
            files.insert (fs::relative (entry.path(), root).string());
        return files;
    }

    /** The header and the inflated data part of the project an exported file
        holds first; empty when the file holds none. */
    static std::string ProjectOf (const std::string& exported)
    {
        juce::MemoryInputStream in (exported.data(), exported.size(), false);
        in.readString();
        in.readInt();
        in.readInt();
        in.readString();
        const int size = in.readInt();
        juce::MemoryBlock preset;
        if (size <= 0 || in.readIntoMemoryBlock (preset, size) != (size_t) size)
            return {};
        juce::MemoryInputStream file (preset, false);
        file.readString();
        const int headerBytes = file.readInt();
        juce::MemoryBlock header;
        file.readIntoMemoryBlock (header, headerBytes);
        file.readString();
        file.readInt();
        juce::GZIPDecompressorInputStream inflated (&file, false, juce::GZIPDecompressorInputStream::zlibFormat);
        juce::MemoryBlock dataPart;
        inflated.readIntoMemoryBlock (dataPart);
        return header.toString().toStdString() + std::string (static_cast<const char*> (dataPart.getData()), dataPart.getSize());
    }

    static std::vector<std::string> Results (const HostRun& run)
    {
        std::vector<std::string> results;
        for (const auto& line : run.Lines ("import-project "))
            results.push_back (Field (line, "result"));
        return results;
    }
};
} // namespace

TEST_F (VexelRtasProjectExchangeTest, AnExportedProjectImportsIntoAFreshLibraryAndCraftedOnesStayInside)
{
    const fs::path exported = folder / "Groove.vxk";
    const auto out = Run (folder / "first", { "0 export-project " + exported.string() });
    ASSERT_EQ (out.Lines ("export-project ").size(), 1u) << out.out;
    EXPECT_EQ (Field (out.Lines ("export-project ")[0], "result"), "1") << out.err;
    const std::string bytes = Bytes (exported);
    ASSERT_EQ (bytes.compare (0, 10, std::string ("PFM_start\0", 10)), 0);
    ASSERT_EQ (bytes.compare (bytes.size() - 8, 8, std::string ("PFM_end\0", 8)), 0);

    // The image section of a crafted file names a place outside the project.
    const fs::path crafted = folder / "Crafted.vxk";
    Write (crafted, bytes.substr (0, bytes.size() - 8) + std::string ("AUTHOR_IMAGE_TAG\0\4\0\0\0", 21)
                        + std::string ("../../../../../evil.png\0EVIL", 28) + std::string ("PFM_end\0", 8));
    const fs::path cut = folder / "Cut.vxk";
    Write (cut, bytes.substr (0, bytes.size() / 2));

    const fs::path fresh = folder / "fresh";
    const auto in = Run (fresh, { "0 import-project " + exported.string(), "0 import-project " + exported.string(),
                                  "0 import-project " + crafted.string(), "0 import-project " + cut.string() }, 3);
    EXPECT_EQ (Results (in), (std::vector<std::string> { "1", "1", "1", "0" })) << in.out << in.err;
    EXPECT_NE (in.err.find ("script line 4, slot 1: the project import of " + cut.string() + " failed"), std::string::npos) << in.err;
    EXPECT_TRUE (fs::is_regular_file (User (fresh) / "Groove" / "Groove.dat"));
    EXPECT_TRUE (fs::is_regular_file (User (fresh) / "Groove_2" / "Groove_2.dat")) << "the second import gets a name of its own";
    EXPECT_TRUE (fs::is_regular_file (User (fresh) / "Crafted" / "Crafted.dat"));
    EXPECT_FALSE (fs::exists (User (fresh) / "Cut")) << "a refused import leaves nothing behind";
    for (const auto& entry : fs::recursive_directory_iterator (folder))
        EXPECT_NE (entry.path().filename(), "evil.png") << entry.path();
}

TEST_F (VexelRtasProjectExchangeTest, AnExportOfAFactoryProjectWritesOnlyItsFileAndImportsPlayingAsTheFactoryOne)
{
    // The factory project playing its factory samples becomes the one the next run starts with.
    const fs::path machine = folder / "machine";
    const auto loaded = Run (machine, { "0 load-project Tape Samples" });
    ASSERT_EQ (Field (loaded.Line ("load-project "), "result"), "1") << loaded.out << loaded.err;
    const auto before = FilesUnder (machine);

    const fs::path exported = folder / "Tape.vxk";
    const auto out = Run (machine, { "0 export-project " + exported.string() });
    ASSERT_EQ (Field (out.Line ("export-project "), "result"), "1") << out.out << out.err;
    EXPECT_EQ (FilesUnder (machine), before) << "the export leaves no project in the library";

    // The file names no folder of the machine it was made on.
    const std::string project = ProjectOf (Bytes (exported));
    ASSERT_FALSE (project.empty());
    for (const std::string& path : { machine.string(), folder.string(), std::string ("/tmp/"), std::string ("vexel-") })
        EXPECT_EQ (project.find (path), std::string::npos) << path;

    // Imported elsewhere, it is the one new project there and plays as the factory one.
    const fs::path elsewhere = folder / "elsewhere";
    const auto imported = Run (elsewhere, { "0 import-project " + exported.string() });
    EXPECT_EQ (Results (imported), (std::vector<std::string> { "1" })) << imported.out << imported.err;
    EXPECT_EQ (FilesUnder (User (elsewhere)), (std::set<std::string> { "Tape", "Tape/Tape.dat" }));
    auto levels = [this, &elsewhere] (const std::string& project, const std::string& output) {
        fs::create_directories (folder / output);
        std::vector<std::string> args = { "--blocks", "400", "--settle", "400", "--input", "silence", "--quiet-controls", "--project", project,
                                          "--output-dir", (folder / output).string(), "--levels" };
        vexel_test::AppendScript (args, { "0 play" });
        const auto run = Host (args, VEXEL_HOST_PATH, vexel_test::PrivateDataEnvironment (elsewhere));
        EXPECT_EQ (run.exitCode, 0) << run.out << run.err;
        return std::stod (Field (run.Line ("levels "), "rms-dbfs"));
    };
    const double factory = levels ("Tape Samples", "factory"), copy = levels ("Tape", "imported");
    EXPECT_GT (factory, -40.0);
    EXPECT_NEAR (copy, factory, 0.5) << "the imported project finds the library's factory samples";
}
