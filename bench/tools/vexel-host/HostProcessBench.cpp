// The whole plug-in as a host session meets it: vexel-host run as a program,
// rendering the start project's first pattern offline at 120 BPM (and, beside
// it, the song of a factory project), the figures read from the
// process itself (its --usage lines: CPU of every thread, peak resident size
// with the pools, context switches). One run per figure set; the counters are
// what ./run bench's table shows.

#include "platform/temp/OwnedTemporaryFolder.h"

#include <benchmark/benchmark.h>

#if defined(VEXEL_HOST_PATH) && defined(VEXEL_RTAS_PATH)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct Usage
{
    double cpuSeconds = 0.0;
    double peakResidentBytes = 0.0;
    double contextSwitches = 0.0;
};

/** What the host plays: the start project's first pattern at 120 BPM ("the groove"), or the song of a factory project at its own tempo. */
const char* const grooveScript = " --at '0 parameter 3016 1' --at '0 parameter 3017 1' --at '0 tempo 120' --at '0 play'";
const char* const songScript = " --project 'Analog Heat' --at '0 parameter 3016 1' --at '0 parameter 3017 0' --at '0 parameter 3144 1'"
                               " --at '0 play'";

/** The usage lines of a run in `folder` (its data and settings folders are
    made when missing, kept when there), by point; empty when the run failed. */
std::map<std::string, Usage> RunHost (const fs::path& folder, int instances, double seconds, std::string& error,
                                      const char* script = grooveScript)
{
    if (folder.empty())
    {
        error = "no temporary folder";
        return {};
    }
    fs::create_directories (folder / "data");
    fs::create_directories (folder / "config");
    std::ostringstream command;
    command << "env VEXEL_DATA_DIR='" << (folder / "data").string() << "' VEXEL_CONFIG_DIR='" << (folder / "config").string()
            << "' '" << VEXEL_HOST_PATH << "' --usage --settle 4000 --seconds " << seconds << " --instances " << instances
            << " --quiet-controls --output-dir '" << (folder / "out").string() << "'" << script << " '" << VEXEL_RTAS_PATH
            << "' > '" << (folder / "host.log").string() << "' 2>&1";
    const int status = std::system (command.str().c_str());

    std::map<std::string, Usage> points;
    std::ifstream log (folder / "host.log");
    for (std::string line; std::getline (log, line);)
    {
        if (line.rfind ("usage point=", 0) != 0)
            continue;
        std::istringstream fields (line.substr (12));
        std::string point, field;
        fields >> point;
        Usage usage;
        while (fields >> field)
        {
            const auto equals = field.find ('=');
            const std::string key = field.substr (0, equals);
            const double value = std::atof (field.c_str() + equals + 1);
            if (key == "cpu-seconds")
                usage.cpuSeconds = value;
            else if (key == "peak-rss-bytes")
                usage.peakResidentBytes = value;
            else if (key == "context-switches")
                usage.contextSwitches = value;
        }
        points[point] = usage;
    }
    if (status != 0 || points.count ("library-open") == 0 || points.count ("first-block") == 0 || points.count ("last-block") == 0)
    {
        error = "vexel-host did not run to its end";
        return {};
    }
    return points;
}

constexpr double mebibyte = 1024.0 * 1024.0;

/** The CPU from loading the library to its first block. */
double StartupCpuSeconds (std::map<std::string, Usage>& points)
{
    return points["first-block"].cpuSeconds - points["library-open"].cpuSeconds;
}

/** A folder of this process, removed with it (a killed run's by the next). */
fs::path FolderOf (const platform::OwnedTemporaryFolder& owned)
{
    return owned.IsValid() ? owned.GetPath() : fs::path();
}

/** One instance renders 60 s of the groove: start-up, CPU per second of audio,
    peak memory, wake-ups; then a later start in the same data folder. */
void VexelHostRendersTheGroove (benchmark::State& state)
{
    constexpr double seconds = 60.0;
    constexpr double laterSeconds = 1.0;
    std::map<std::string, Usage> points, later;
    for (auto _ : state)
    {
        const platform::OwnedTemporaryFolder owned ("vexel-bench");
        std::string error;
        points = RunHost (FolderOf (owned), 1, seconds, error);
        later = points.empty() ? points : RunHost (FolderOf (owned), 1, laterSeconds, error);
        if (later.empty())
        {
            state.SkipWithError (error.c_str());
            return;
        }
    }
    const Usage& first = points["first-block"];
    const Usage& last = points["last-block"];
    state.counters["startupCpuSeconds"] = StartupCpuSeconds (points);
    state.counters["laterStartupCpuSeconds"] = StartupCpuSeconds (later);
    state.counters["cpuMsPerAudioSecond"] = (last.cpuSeconds - first.cpuSeconds) * 1000.0 / seconds;
    state.counters["peakRssMiB"] = last.peakResidentBytes / mebibyte;
    state.counters["switchesPerAudioSecond"] = (last.contextSwitches - first.contextSwitches) / seconds;
}

/** The CPU of the rendering, per second of audio (ms). */
double CpuMsPerAudioSecond (const std::map<std::string, Usage>& points, double seconds)
{
    return (points.at ("last-block").cpuSeconds - points.at ("first-block").cpuSeconds) * 1000.0 / seconds;
}

/** The song of a factory project (song mode) against the plain groove, run in
    turn, pair after pair, so that a machine whose speed drifts moves both: the
    medians of each and of the ratios of the pairs. */
void VexelHostSongAgainstTheGroove (benchmark::State& state)
{
    constexpr double seconds = 30.0;
    constexpr int pairs = 3;
    std::vector<double> songs, grooves, ratios;
    for (auto _ : state)
    {
        for (int pair = 0; pair < pairs; ++pair)
        {
            const platform::OwnedTemporaryFolder songFolder ("vexel-bench"), grooveFolder ("vexel-bench");
            std::string error;
            const auto song = RunHost (FolderOf (songFolder), 1, seconds, error, songScript);
            const auto groove = song.empty() ? song : RunHost (FolderOf (grooveFolder), 1, seconds, error, grooveScript);
            if (groove.empty())
            {
                state.SkipWithError (error.c_str());
                return;
            }
            songs.push_back (CpuMsPerAudioSecond (song, seconds));
            grooves.push_back (CpuMsPerAudioSecond (groove, seconds));
            ratios.push_back (songs.back() / grooves.back());
        }
    }
    const auto median = [] (std::vector<double> values) {
        std::sort (values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["songCpuMsPerAudioSecond"] = median (songs);
    state.counters["grooveCpuMsPerAudioSecond"] = median (grooves);
    state.counters["songOverGroove"] = median (ratios);
}

/** One instance and four in one process: the memory each further instance adds. */
void VexelHostFourInstances (benchmark::State& state)
{
    constexpr double seconds = 10.0;
    double one = 0.0, four = 0.0;
    for (auto _ : state)
    {
        const platform::OwnedTemporaryFolder oneFolder ("vexel-bench"), fourFolder ("vexel-bench");
        std::string error;
        const auto single = RunHost (FolderOf (oneFolder), 1, seconds, error);
        const auto several = single.empty() ? single : RunHost (FolderOf (fourFolder), 4, seconds, error);
        if (several.empty())
        {
            state.SkipWithError (error.c_str());
            return;
        }
        one = single.at ("last-block").peakResidentBytes;
        four = several.at ("last-block").peakResidentBytes;
    }
    state.counters["peakRssOneMiB"] = one / mebibyte;
    state.counters["peakRssFourMiB"] = four / mebibyte;
    state.counters["furtherInstanceMiB"] = (four - one) / 3.0 / mebibyte;
}
} // namespace

BENCHMARK (VexelHostRendersTheGroove)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK (VexelHostFourInstances)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK (VexelHostSongAgainstTheGroove)->Iterations (1)->Unit (benchmark::kSecond);
#endif
