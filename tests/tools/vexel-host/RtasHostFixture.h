#pragma once

// vexel-host run on the plug-in itself (vexel-rtas) from a test: the run's
// printed lines, its files, and the folders it gets (a private data and
// configuration folder per test).

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

inline std::string Field (const std::string& line, const std::string& key)
{
    const auto at = line.find (" " + key + "=");
    if (at == std::string::npos)
        return {};
    const auto start = at + key.size() + 2;
    return line.substr (start, line.find (' ', start) - start);
}

inline std::string Quote (const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return quoted + "'";
}

class RtasHostFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* root = std::getenv ("VEXEL_TEST_ROOT");
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path (root != nullptr ? root : fs::temp_directory_path().c_str()) / "rtas" / test->test_suite_name()
               / test->name();
        fs::remove_all (folder);
        fs::create_directories (folder / "data");
        fs::create_directories (folder / "config");
    }

    /** vexel-host on vexel-rtas with the folders of this test. */
    HostRun Host (const std::vector<std::string>& args, const std::string& program = VEXEL_HOST_PATH, const std::string& environment = {})
    {
        std::string command = "cd " + Quote (folder.string()) + " && env VEXEL_DATA_DIR=" + Quote ((folder / "data").string())
                            + " VEXEL_CONFIG_DIR=" + Quote ((folder / "config").string()) + " " + environment + " " + Quote (program);
        for (const auto& arg : args)
            command += " " + Quote (arg);
        command += " " + Quote (VEXEL_RTAS_PATH) + " > out.txt 2> err.txt";
        HostRun run;
        const auto status = std::system (command.c_str());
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

    static float Ramp (int i, int channel) { return (channel == 0 ? 1.0f : -1.0f) * float (i % 1000) / 1000.0f; }

    void Write (const std::string& name, const std::string& bytes)
    {
        std::ofstream (folder / name, std::ios::binary) << bytes;
    }

    fs::path folder;
};

} // namespace vexel_test
