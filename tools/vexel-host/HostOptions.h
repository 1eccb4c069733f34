#pragma once

#include "BlockSizePlan.h"
#include "HostScript.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexel_host
{
/** The command line of vexel-host. Every option comes from one table in
    HostOptions.cpp, which drives both the parsing and --help. */
struct HostOptions
{
    std::string library;
    int instances = 1;
    int sampleRate = 44100;
    BlockSizePlan blockSizes;
    int hardwareBuffer = 0; // 0: the largest block size
    int64_t blocks = 100;
    double seconds = -1.0;
    std::string input = "sine:440";
    std::string midiFile;
    HostScript script;
    std::string loadState;
    /** A project of the library made current in each slot before rendering. */
    std::string project;
    std::string saveState;
    std::string outputDir;
    bool allOutputs = false;
    bool levels = false;
    /** Blocks at most rendered, uncaptured and with the transport held, until the plug-in says it is
        ready; 0 (--no-settle) renders block 0 first. */
    int settleBlocks = defaultSettleBlocks;
    /** With --settle-exactly: every run renders settleBlocks blocks before block 0, settled or not sooner. */
    bool settleExactly = false;
    bool midi = true;
    int frameRateCode = 0;
    int64_t frameOffset = 0;
    bool waitForPrepare = true;
    bool listControls = false;
    int controlNameLength = 31;
    bool quietControls = false;
    /** Print the plug-in's kernel events. */
    bool events = false;
    /** Queries: print the library's projects, or each slot's song length, and render nothing. */
    bool listProjects = false;
    bool songLength = false;
    /** Print the process's CPU time, peak resident size and context switches at the points of the run. */
    bool usage = false;
    int pumpMs = 5;
    /** Each slot's editor in a window of its own, the run paced in real time by the audio device. */
    bool gui = false;
    /** An ALSA playback device for a real-time run; empty: the clock-driven null device. */
    std::string audioDevice;
    /** With --gui and no --blocks or --seconds: the run lasts until its windows are closed. */
    bool untilClosed = false;
    bool help = false;
    /** --at lines read so far, for the line numbers of their errors. */
    int scriptLines = 0;
    /** --blocks or --seconds was given. */
    bool lengthGiven = false;

    /** The run keeps to the clock of an audio device (--gui, --audio-device). */
    bool IsRealTime() const noexcept { return gui || ! audioDevice.empty(); }

    /** The longest run: a day of audio. */
    static constexpr double maxRunSeconds = 86400.0;
    /** Time enough for a library project, its samples included, to reach the engine. */
    static constexpr int defaultSettleBlocks = 4000;

    /** False with a message for a command line that cannot be run. */
    bool Parse (int argc, const char* const* argv, std::string& error);

    /** --help, written from the option table and the script's command table. */
    static std::string HelpText();
};

} // namespace vexel_host
