#pragma once

// vexel-host on the plug-in with damaged, odd or unwritable files in its
// folders: every run is held to a time limit (a read that blocks fails the
// test instead of holding it), may run under limits of its own (a file size
// limit stands for a full disk), and what the plug-in tells the user is read
// from the messages it prints in place of its message boxes.

#include "ProjectFileBytes.h"
#include "RtasHostFixture.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace vexel_test
{
class BadInputHostFixture : public RtasHostFixture
{
protected:
    static constexpr int rate = 44100;
    static constexpr int blockFrames = 512;

    /** vexel-host on the plug-in with the folders of this test, the engine
        settled first, `lines` as script lines. `limits` are prlimit options
        ("--fsize=N"); a run still going after `seconds` is stopped. */
    HostRun Run (std::vector<std::string> args, const std::vector<std::string>& lines, const std::string& limits = {},
                 int seconds = 120)
    {
        args.insert (args.begin(), { "--settle", "4000", "--quiet-controls", "--input", "silence" });
        AppendScript (args, lines);
        // A write past the file size limit fails as on a full disk instead of ending the process.
        std::string command = "trap '' XFSZ; exec timeout -k 5 " + std::to_string (seconds) + " env VEXEL_DIALOGS=dismiss VEXEL_DATA_DIR="
                              + Quote ((folder / "data").string()) + " VEXEL_CONFIG_DIR=" + Quote ((folder / "config").string()) + " ";
        if (! limits.empty())
            command += "prlimit " + limits + " ";
        command += Quote (VEXEL_HOST_PATH);
        for (const auto& arg : args)
            command += " " + Quote (arg);
        return RunInFolder (command + " " + Quote (VEXEL_RTAS_PATH));
    }

    /** A run that only installs the factory library (and the settings) of a fresh data folder. */
    void InstallLibrary()
    {
        const auto run = Run ({ "--blocks", "1" }, {});
        ASSERT_EQ (run.exitCode, 0) << run.err;
        ASSERT_TRUE (fs::is_regular_file (Library() / "Factory" / "Tape Samples" / "Tape Samples.dat"));
    }

    fs::path Library() const { return LibraryOf (folder); }
    fs::path Settings() const { return folder / "data" / "Norvell" / "Vexel"; }

    /** The texts of the message boxes the run showed, as the dismissing dialog service prints them. */
    static std::vector<std::string> Messages (const HostRun& run)
    {
        std::vector<std::string> found;
        std::istringstream stream (run.err);
        for (std::string line; std::getline (stream, line);)
            if (line.find ("message box") != std::string::npos)
                found.push_back (line);
        return found;
    }

    static bool Says (const HostRun& run, const std::string& text)
    {
        for (const auto& message : Messages (run))
            if (message.find (text) != std::string::npos)
                return true;
        return false;
    }

    /** The value of `key` in the output line that starts with `prefix` (first line). */
    static std::string Result (const HostRun& run, const std::string& prefix)
    {
        return Field (run.Line (prefix), "result");
    }

    static std::string Bytes (const fs::path& path) { return ProjectFileBytes::ReadFile (path); }

    static bool MakePipe (const fs::path& path)
    {
        std::error_code ignored;
        fs::remove (path, ignored);
        fs::create_directories (path.parent_path());
        return ::mkfifo (path.c_str(), 0600) == 0;
    }

    /** The loudest sample of either channel over [from, to) frames. */
    static double Peak (const juce::AudioBuffer<float>& audio, int from, int to)
    {
        to = std::min (to, audio.getNumSamples());
        if (from >= to || audio.getNumChannels() < 2)
            return 0.0;
        return std::max (audio.getMagnitude (0, from, to - from), audio.getMagnitude (1, from, to - from));
    }
};

} // namespace vexel_test
