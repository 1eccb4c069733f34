// vexel-host on the plug-in whose files are not what they should be: a
// "midi.prefs" that cannot be read leaves the default map in use with a
// message and is kept as it was; and a named pipe in the place of any file
// the plug-in reads never holds it (every run ends, within its time limit).

#include "BadInputHostFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using vexel_test::HostRun;
using vexel_test::ProjectFileBytes;
namespace fs = std::filesystem;

class VexelRtasOddFilesTest : public vexel_test::BadInputHostFixture
{
protected:
    fs::path MidiPrefs() const { return Settings() / "midi.prefs"; }

    /** Whether a run ended on its own: the host closed the library before its time limit. */
    static bool Ended (const HostRun& run)
    {
        return run.exitCode != 124 && run.exitCode != 137 && run.out.find ("lifecycle library-closed") != std::string::npos;
    }
};
} // namespace

TEST_F (VexelRtasOddFilesTest, AnUnreadableMidiMappingIsKeptTheDefaultMapPlaysThePadsAndAMessageSaysWhy)
{
    InstallLibrary();
    const std::string good = Bytes (MidiPrefs());
    ASSERT_NE (good.find ("NorvellMidiMapping"), std::string::npos);

    struct Case
    {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        { "junk appended", [&] { ProjectFileBytes::WriteFile (MidiPrefs(), good + "<junk/>"); } },
        { "cut short", [&] { ProjectFileBytes::WriteFile (MidiPrefs(), good.substr (0, good.size() / 2)); } },
        { "another root", [&] { ProjectFileBytes::WriteFile (MidiPrefs(), "<?xml version=\"1.0\"?>\n<OtherMapping channel=\"0\"/>\n"); } },
        { "over 1 MB", [&] {
              const auto end = good.rfind ("</NorvellMidiMapping>");
              ProjectFileBytes::WriteFile (MidiPrefs(), good.substr (0, end) + "<!--" + std::string (1 << 20, ' ') + "-->" + good.substr (end));
          } },
        { "a link to the zero device", [&] { fs::remove (MidiPrefs()); fs::create_symlink ("/dev/zero", MidiPrefs()); } },
        { "a named pipe", [&] { ASSERT_TRUE (MakePipe (MidiPrefs())); } },
        { "a folder", [&] { fs::remove (MidiPrefs()); fs::create_directory (MidiPrefs()); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.make();
        const fs::file_status before = fs::symlink_status (MidiPrefs());
        const std::string bytes = fs::is_regular_file (before) ? Bytes (MidiPrefs()) : std::string();

        fs::create_directories (folder / "out");
        const HostRun run = Run ({ "--project", "Analog Heat", "--blocks", "60", "--output-dir", (folder / "out").string() },
                                 { "20 note-on 10 36 127", "28 note-off 10 36" }, {}, 60);
        ASSERT_TRUE (Ended (run)) << run.err;
        EXPECT_TRUE (Says (run, "MIDI mapping")) << run.err;
        EXPECT_TRUE (Says (run, "The default mapping is used")) << run.err;
        const auto audio = ReadWav ("out/slot1-main.wav");
        EXPECT_LT (Peak (audio, 0, 20 * blockFrames), 1e-4) << "silent before the note";
        EXPECT_GT (Peak (audio, 20 * blockFrames, 60 * blockFrames), 0.01) << "note 36 plays pad 1 through the default map";

        EXPECT_EQ (fs::symlink_status (MidiPrefs()).type(), before.type()) << "the file is kept as it was";
        if (fs::is_regular_file (before))
        {
            EXPECT_TRUE (Bytes (MidiPrefs()) == bytes) << "and not written over at the end";
        }
        std::error_code ignored;
        fs::remove_all (MidiPrefs(), ignored);
    }
}

// Each file the plug-in reads, replaced by a named pipe nobody writes to: an
// open that waits would hold the plug-in for ever.
TEST_F (VexelRtasOddFilesTest, APipeInThePlaceOfAnyFileThePlugInReadsNeverHoldsIt)
{
    InstallLibrary();
    {
        const auto saved = Run ({ "--project", "Tape Samples", "--blocks", "2" }, { "0 save-project Tapes" });
        ASSERT_EQ (Result (saved, "save-project"), "1") << saved.err;
    }
    const fs::path tapes = Library() / "User" / "Tapes";
    fs::path sample;
    for (const auto& entry : fs::directory_iterator (tapes / "Audio" / "Drum1" / "Layer1"))
        sample = entry.path();
    ASSERT_FALSE (sample.empty());
    const std::string sampleBytes = Bytes (sample);

    struct Case
    {
        const char* what;
        fs::path pipe;
        std::vector<std::string> args;
        std::vector<std::string> lines;
        const char* message; // what the user is told, or empty
    };
    const Case cases[] = {
        { "the MIDI mapping", Settings() / "midi.prefs", {}, {}, "MIDI mapping" },
        { "a library project never loaded", Library() / "User" / "Pipe" / "Pipe.dat", {}, {}, "" },
        { "a project loaded", Library() / "User" / "Pipe" / "Pipe.dat", {}, { "0 load-project Pipe" }, "\"Pipe\"" },
        { "a sample", sample, { "--project", "Tapes" }, {}, "is a named pipe" },
        { "a sample's resampled copy", sample.string() + ".48000", // beside "kick.wav" at 48 kHz: "kick.wav.48000"
          { "--project", "Tapes", "--sample-rate", "48000" }, {}, "" },
        { "the click sound", Settings() / "Resources" / "Audio" / "ClickHigh.aif", {}, {}, "" },
        { "the global settings", Settings() / "plugin.prefs", {}, {}, "" },
        { "the last project's settings", Settings() / "last_preset.prefs", {}, {}, "" },
        { "the preferred projects", Library() / "prefered_preset_0.prefs", {}, {}, "" },
        { "the registry", folder / "config" / "Norvell" / "Vexel" / "registry.xml", {}, {}, "" },
        { "an import", folder / "import.vxk", {}, { "0 import-project " + (folder / "import.vxk").string() }, "import" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The registry names the library: kept aside while its pipe stands in.
        const fs::path keep = c.pipe.string() + ".kept";
        std::error_code ignored;
        if (fs::is_regular_file (c.pipe))
            fs::rename (c.pipe, keep);
        ASSERT_TRUE (MakePipe (c.pipe));
        std::vector<std::string> args = c.args;
        args.insert (args.end(), { "--blocks", "8" });
        const HostRun run = Run (args, c.lines, {}, 60);
        EXPECT_TRUE (Ended (run)) << "exit " << run.exitCode << "\n" << run.err;
        if (*c.message != 0)
        {
            EXPECT_TRUE (Says (run, c.message)) << run.err;
        }
        EXPECT_TRUE (fs::is_fifo (c.pipe)) << "what lies in a file's place is left there";
        fs::remove (c.pipe, ignored);
        if (fs::exists (keep))
            fs::rename (keep, c.pipe);
    }
    EXPECT_TRUE (Bytes (sample) == sampleBytes);
}
