#pragma once

// vexel-host run as a program from a test: what a run printed, the key=value
// fields of its lines, and the files of the test's own folder.

#include "tests/support/TestFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace vexel_test
{
namespace fs = std::filesystem;

struct HostRun
{
    int exitCode = -1;
    std::string out;
    std::string err;

    std::vector<std::string> Lines (const std::string& prefix) const
    {
        std::vector<std::string> found;
        std::istringstream stream (out);
        for (std::string line; std::getline (stream, line);)
            if (line.rfind (prefix, 0) == 0)
                found.push_back (line);
        return found;
    }

    std::string Line (const std::string& prefix) const
    {
        const auto found = Lines (prefix);
        return found.empty() ? std::string() : found.front();
    }
};

/** The value of key=value in a line, up to the next space. */
inline std::string Field (const std::string& line, const std::string& key)
{
    const auto at = line.find (" " + key + "=");
    if (at == std::string::npos)
        return {};
    const auto start = at + key.size() + 2;
    return line.substr (start, line.find (' ', start) - start);
}

/** The quoted text of key="..." in a line. */
inline std::string Quoted (const std::string& line, const std::string& key)
{
    const auto at = line.find (" " + key + "=\"");
    if (at == std::string::npos)
        return "<none>";
    const auto start = at + key.size() + 3;
    return line.substr (start, line.find ('"', start) - start);
}

/** Field `key` of the control lines of one listing of the controls (the
    run's `listing`th, from 0; each starts at index 1, the master bypass), by
    parameter id 0 to 768. */
inline std::vector<std::string> ControlFields (const HostRun& run, int listing, const std::string& key)
{
    std::vector<std::string> fields (769);
    int seen = -1;
    for (const auto& line : run.Lines ("control slot="))
    {
        const std::string index = Field (line, "index");
        if (index == "1")
            ++seen;
        if (seen != listing || index.empty() || std::stoi (index) < 2)
            continue;
        const int id = std::stoi (index) - 2;
        if (id < 769)
            fields[(size_t) id] = key == "value" ? Field (line, key) : Quoted (line, key);
    }
    return fields;
}

/** A control's value as the host lists it (a 32-bit v for (v + 2^31) / 2^32), normalised. */
inline double ListedValue (const std::string& value)
{
    return (std::stod (value) + 2147483648.0) / 4294967296.0;
}

/** The text quoted for the shell. */
inline std::string Quote (const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return quoted + "'";
}

/** The environment of a host run whose data and configuration folders are
    `root`/data and `root`/config (made here), with every dialog dismissed. */
inline std::string PrivateDataEnvironment (const std::filesystem::path& root)
{
    std::filesystem::create_directories (root / "data");
    std::filesystem::create_directories (root / "config");
    return "VEXEL_DIALOGS=dismiss VEXEL_DATA_DIR=" + Quote ((root / "data").string())
           + " VEXEL_CONFIG_DIR=" + Quote ((root / "config").string());
}

/** A MIDI file of notes 36 to 51 on the drum channel, one every quarter of a
    second from a quarter second in (velocity 110, an eighth long). */
inline bool WritePadNotesMidiFile (const std::filesystem::path& path)
{
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    for (int pad = 0; pad < 16; ++pad)
    {
        track.addEvent (juce::MidiMessage::noteOn (10, 36 + pad, (juce::uint8) 110), 240.0 * (pad + 1));
        track.addEvent (juce::MidiMessage::noteOff (10, 36 + pad), 240.0 * (pad + 1) + 120);
    }
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    file.addTrack (track);
    juce::FileOutputStream stream (juce::File (path.string()));
    return stream.openedOk() && file.writeTo (stream);
}

/** A private folder per test (below VEXEL_TEST_ROOT), in which the host runs. */
/** Each line of a script as an --at argument, after `args`. */
inline void AppendScript (std::vector<std::string>& args, const std::vector<std::string>& lines)
{
    for (const auto& line : lines)
    {
        args.push_back ("--at");
        args.push_back (line);
    }
}

/** For a shell command's environment: the real editor's runs leave their
    leak check to the other end-to-end tests. With the editor's and the MIDI
    ports' threads about, the leak checker's own tracer has crashed at the
    host's exit (an AddressSanitizer build only; elsewhere the variable means
    nothing). */
inline constexpr const char* quietLeakCheck = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"";

class HostRunFixture : public ::testing::Test
{
protected:
    /** The folder of this test, made empty. */
    void MakeFolder() { folder = FreshTestFolder(); }

    /** Runs a shell command in the folder, its output and errors kept. */
    HostRun RunInFolder (const std::string& command)
    {
        HostRun run;
        const auto status = std::system (("cd " + Quote (folder.string()) + " && " + command + " > out.txt 2> err.txt").c_str());
        run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        run.out = Read ("out.txt");
        run.err = Read ("err.txt");
        return run;
    }

    std::string Read (const std::string& name)
    {
        std::ifstream file (folder / name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    void Write (const std::string& name, const std::string& bytes)
    {
        std::ofstream (folder / name, std::ios::binary) << bytes;
    }

    juce::AudioBuffer<float> ReadWav (const std::string& name)
    {
        juce::WavAudioFormat format;
        const juce::File file ((folder / name).string());
        auto stream = file.createInputStream();
        if (stream == nullptr)
            return {};
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));
        if (reader == nullptr)
            return {};
        juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
        return buffer;
    }

    /** The host's ramp input: left (i % 1000) / 1000, right its negative. */
    static float Ramp (int i, int channel) { return (channel == 0 ? 1.0f : -1.0f) * float (i % 1000) / 1000.0f; }

    fs::path folder;
};

} // namespace vexel_test
