// The examples that end vexel-host's --help, run as printed, in order, by a
// new user's shell in a fresh data folder: each runs to its end and does its
// job (what it writes sounds, what it asks is answered).

#include "RtasHostFixture.h"
#include "RenderMeasures.h"
#include "platform/uidriver/PngFile.h"
#include "tests/support/PrivateXServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using vexel_test::Decibels;
using vexel_test::Field;
using vexel_test::HostRun;
using vexel_test::Quote;
namespace fs = std::filesystem;

/** The commands of the help's examples, their continued lines joined. */
std::vector<std::string> ExampleCommands (const std::string& help)
{
    std::vector<std::string> commands;
    // The leading newline makes the search match only a line that begins with the heading. If the
    // help has no such heading, find gives npos and substr throws, so the test fails instead of
    // running no examples.
    std::istringstream lines (help.substr (help.find ("\nExamples")));
    bool continued = false;
    for (std::string line; std::getline (lines, line);)
    {
        const auto start = line.find_first_not_of (' ');
        if (start == std::string::npos)
            continue;
        auto text = line.substr (start);
        // A line goes on when it ends in a space and a backslash. Both are cut here and one space
        // is put back at the join, so "vexel-host --a \" followed by "   --b" gives "vexel-host
        // --a --b".
        const bool continues = text.size() >= 2 && text.compare (text.size() - 2, 2, " \\") == 0;
        if (continues)
            text.resize (text.size() - 2);
        // Tested before the prefix, so the rest of a command is joined whatever it begins with.
        // Other lines, such as headings and prose, are dropped.
        if (continued)
            commands.back() += " " + text;
        else if (text.rfind ("vexel-host ", 0) == 0)
            commands.push_back (text);
        // A line of prose that ends in a backslash before the first command must not count as
        // continued, because back() on an empty vector is undefined.
        continued = continues && ! commands.empty();
    }
    return commands;
}

class VexelHostHelpExamplesTest : public vexel_test::RtasHostFixture
{
};
} // namespace

TEST_F (VexelHostHelpExamplesTest, EveryExampleRunsAsPrintedAndDoesItsJob)
{
    const auto help = Host ({ "--help" });
    ASSERT_EQ (help.exitCode, 0);
    const auto commands = ExampleCommands (help.out);

    // The jobs a user does, each with an example.
    for (const char* job : { "--list-projects", "song-mode on", "follow-tempo project", "--midi-file", "parameter 1 BD Vol",
                             "parameter 1 BD Pan", "parameter 1 BD Pitch", "effect return 1 Plate", "--save-state", "--load-state",
                             "export-audio", "export-song", "--song-length", "--gui" })
    {
        // EXPECT rather than ASSERT, so one run names every job that has lost its example.
        const bool shown = std::any_of (commands.begin(), commands.end(), [job] (const std::string& c) { return c.find (job) != std::string::npos; });
        EXPECT_TRUE (shown) << "no example does " << job;
    }

    // What the examples take for the user's own: the plug-in beside them, a MIDI file of theirs.
    fs::create_symlink (VEXEL_RTAS_PATH, folder / "vexel-rtas.so");
    ASSERT_TRUE (vexel_test::WritePadNotesMidiFile (folder / "groove.mid"));
    // The user's display, for the editor's window: one of the test's own.
    const vexel_test::PrivateXServer display;
    // The DISPLAY part stands first because env takes its options, here -u, before its
    // assignments. Without a server the variable is removed, so no example can open a window on
    // the display of whoever runs the tests. The host's folder leads PATH so that the bare name
    // vexel-host finds the built program, and "$PATH" is left for the shell to expand.
    const std::string environment = (display.IsRunning() ? "DISPLAY=" + display.GetName() : std::string ("-u DISPLAY"))
                                  + " PATH=" + Quote (fs::path (VEXEL_HOST_PATH).parent_path().string()) + ":\"$PATH\""
                                  + " VEXEL_DATA_DIR=" + Quote ((folder / "data").string())
                                  + " VEXEL_CONFIG_DIR=" + Quote ((folder / "config").string()) + " ";
    for (const auto& command : commands)
    {
        SCOPED_TRACE (command);
        const bool gui = command.find ("--gui") != std::string::npos;
        if (gui && ! display.IsRunning())
        {
            ADD_FAILURE() << "no X server for the --gui example: " << display.GetError();
            continue;
        }
        const auto run = RunInFolder ("env " + environment + command);
        // Fatal, because the examples share one folder and a later one may need what an earlier
        // one wrote.
        ASSERT_EQ (run.exitCode, 0) << run.err;
        // Under an X server without a window manager the toolkit's window-manager requests fail; the host says so once each.
        std::string errors;
        std::istringstream lines (run.err);
        for (std::string line; std::getline (lines, line);)
            if (line.rfind ("vexel-host: X error ", 0) != 0)
                errors += line + "\n";
        // A zero exit code does not rule out a complaint on stderr, so the text left after the
        // filter is searched too.
        EXPECT_EQ (errors.find ("error"), std::string::npos) << run.err;
        if (gui)
        {
            EXPECT_EQ (run.Line ("real-time device="), "real-time device=null rate=44100") << run.out;
            EXPECT_FALSE (run.Line ("gui slot=1 window=").empty()) << "the editor has a window: " << run.out;
        }
        for (const auto& shot : run.Lines ("screenshot slot="))
        {
            platform::RgbImage picture;
            std::string error;
            const auto file = Field (shot, "file");
            // The file field is printed in quotes, which the substr takes off: "a.png" in quotes
            // becomes a.png, looked up in the test's folder.
            EXPECT_TRUE (platform::PngFile::Read ((folder / file.substr (1, file.size() - 2)).string(), picture, error)) << error;
            EXPECT_EQ (std::to_string (picture.width), Field (shot, "width"));
        }
        // This loop passes when no levels line is printed, so the next check demands one from the
        // commands that ask for levels. -40 dBFS is an amplitude of 0.01, enough to tell sound
        // from silence.
        for (const auto& levels : run.Lines ("levels "))
            EXPECT_GT (std::stod (Field (levels, "peak-dbfs")), -40.0) << levels;
        if (command.find ("--levels") != std::string::npos)
        {
            EXPECT_FALSE (run.Line ("levels ").empty()) << run.out;
        }
        if (command.find ("--list-projects") != std::string::npos)
        {
            EXPECT_EQ (run.Lines ("project slot=1 ").size(), 4u) << run.out;
        }
        if (command.find ("--song-length") != std::string::npos)
        {
            EXPECT_GT (std::stod (Field (run.Line ("song-length slot=1 "), "seconds")), 10.0) << run.out;
        }
        if (command.find ("--save-state") != std::string::npos)
        {
            EXPECT_FALSE (run.Line ("state saved slot=1").empty()) << run.out;
        }
        if (command.find ("--load-state") != std::string::npos)
        {
            EXPECT_FALSE (run.Line ("state loaded slot=1").empty()) << run.out;
        }
        for (const auto& exported : run.Lines ("export-audio "))
            EXPECT_EQ (Field (exported, "result"), "1") << exported;
    }
    // Checked after the loop, once every example has had its turn to write. Only the first channel
    // is measured, and -30 dB is an amplitude of about 0.03.
    for (const char* file : { "pattern.wav", "song.wav" })
    {
        const auto audio = ReadWav (file);
        ASSERT_GT (audio.getNumSamples(), 0) << file;
        EXPECT_GT (Decibels (audio.getMagnitude (0, 0, audio.getNumSamples())), -30.0) << file;
    }
}
