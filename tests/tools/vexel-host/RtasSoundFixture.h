#pragma once

// The plug-in listened to through vexel-host: runs at 44.1 kHz in calls of
// 512 frames that wait for the project to reach the engine, the tests' own
// kit and groove, and what the sound tests measure (peaks, levels, onsets, hits).

#include "RtasHostFixture.h"
#include "RenderMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace vexel_test::sound
{
inline constexpr int rate = 44100;
inline constexpr int blockFrames = 512;
inline constexpr double framesPerStep = rate * 60.0 / 120.0 / 4.0; // sixteenths at 120 BPM

inline double Peak (const juce::AudioBuffer<float>& b, int from = 0, int to = -1)
{
    to = to < 0 ? b.getNumSamples() : std::min (to, b.getNumSamples());
    from = std::clamp (from, 0, to);
    double peak = 0.0;
    for (int c = 0; c < b.getNumChannels(); ++c)
        peak = std::max (peak, (double) b.getMagnitude (c, from, to - from));
    return peak;
}

inline double Rms (const juce::AudioBuffer<float>& b, int from = 0)
{
    double sum = 0.0;
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = from; i < b.getNumSamples(); ++i)
            sum += (double) b.getSample (c, i) * b.getSample (c, i);
    return std::sqrt (sum / std::max (1, b.getNumChannels() * (b.getNumSamples() - from)));
}

class RtasSoundFixture : public GrooveHostFixture
{
protected:
    /** A run that waits until the plug-in has sent its project to its engine, renders `seconds` and writes the WAVs. */
    HostRun Render (double seconds, const std::vector<std::string>& lines, const std::vector<std::string>& extra = {},
                    const std::string& program = VEXEL_HOST_PATH)
    {
        std::vector<std::string> args = { "--settle", "4000", "--block-size", std::to_string (blockFrames), "--seconds",
                                          std::to_string (seconds), "--output-dir", "out", "--levels", "--quiet-controls" };
        args.insert (args.end(), extra.begin(), extra.end());
        vexel_test::AppendScript (args, lines);
        auto run = Host (args, program);
        EXPECT_FALSE (run.Line ("settled").empty()) << run.out << run.err;
        return run;
    }

    /** The counting host's render thread took no page fault once the first bar
        had played (120 BPM, 4/4): the engine's memory was resident before the
        audio thread first needed it. A fault or two of the system's own (a page
        it moved on a busy machine) is not the engine's; a ring or a pool that was
        never made resident takes one fault per page, dozens at least. A
        sanitizer's shadow memory is made as it is first touched, so its builds
        do not count. */
    static void ExpectNoPageFaultAfterTheFirstBar (const HostRun& run)
    {
        const auto faults = run.Line ("render-faults");
        ASSERT_FALSE (faults.empty()) << run.out;
#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
        constexpr long long systemFaults = 4;
        const long long firstBarRenders = (long long) std::ceil (2.0 * rate / blockFrames);
        const long long lastAllowed = std::stoll (Field (run.Line ("settled"), "blocks")) + firstBarRenders;
        // "latest" holds the last faulting renders as render:faults pairs; when it
        // is full and all of it is late, there were more late faults than it shows.
        long long late = 0, kept = 0, oldestKept = 0;
        std::stringstream pairs (Field (faults, "latest"));
        for (std::string pair; std::getline (pairs, pair, ',');)
        {
            const auto colon = pair.find (':');
            if (colon == std::string::npos)
                continue;
            const long long render = std::stoll (pair.substr (0, colon));
            oldestKept = kept++ == 0 ? render : oldestKept;
            if (render > lastAllowed)
                late += std::stoll (pair.substr (colon + 1));
        }
        if (kept < std::stoll (Field (faults, "faulting-renders")) && oldestKept > lastAllowed)
            late = std::numeric_limits<long long>::max();
        EXPECT_LE (late, systemFaults) << "faults after render " << lastAllowed << ": " << faults;
#endif
    }

    /** The tests' groove: the host transport plays at 120 BPM and the sequencer follows it. */
    static std::vector<std::string> Groove (std::vector<std::string> more = {})
    {
        std::vector<std::string> lines = { "0 parameter 3016 1", "0 parameter 3017 1", "0 tempo 120", "0 play" };
        lines.insert (lines.end(), more.begin(), more.end());
        return lines;
    }

    juce::AudioBuffer<float> Main() { return ReadWav ("out/slot1-main.wav"); }

    /** Host notes reach the pads through the MIDI learn mapping: note 60 plays pad 1. */
    void MapNote60ToPad1()
    {
        fs::create_directories (folder / "data/Norvell/Vexel");
        Write ("data/Norvell/Vexel/midi.prefs", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<NorvellMidiMapping channel=\"0\"><Note note_number=\"60\" prog_number=\"0\"/></NorvellMidiMapping>\n");
    }

    /** The first frame of every sound that rises above `threshold` after at least `quietFrames`
        below it (the start counts as quiet), back to where it left silence. */
    static std::vector<int> Onsets (const juce::AudioBuffer<float>& b, float threshold = 1e-5f, int quietFrames = 200)
    {
        auto level = [&] (int i) {
            float l = 0.0f;
            for (int c = 0; c < b.getNumChannels(); ++c)
                l = std::max (l, std::fabs (b.getSample (c, i)));
            return l;
        };
        std::vector<int> onsets;
        int quiet = quietFrames;
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            if (level (i) <= threshold)
            {
                ++quiet;
                continue;
            }
            if (quiet >= quietFrames)
            {
                int start = i;
                while (start > 0 && i - start < quiet && level (start - 1) > 0.0f)
                    --start;
                onsets.push_back (start);
            }
            quiet = 0;
        }
        return onsets;
    }

    /** The frames of the 32-frame blocks in [from, to) whose peak rises above 0.01 and 1.8 times
        the loudest of the four blocks before: where a hit starts, even over another one's tail. */
    static std::vector<int> Hits (const juce::AudioBuffer<float>& b, double from, double to)
    {
        std::vector<double> peaks;
        for (int at = 0; at + 32 <= b.getNumSamples(); at += 32)
            peaks.push_back (Peak (b, at, at + 32));
        std::vector<int> hits;
        for (size_t k = 4; k < peaks.size(); ++k)
        {
            const double before = *std::max_element (peaks.begin() + (long) k - 4, peaks.begin() + (long) k);
            const int frame = (int) k * 32;
            if (peaks[k] > 0.01 && peaks[k] > 1.8 * before && frame >= from && frame < to)
                hits.push_back (frame);
        }
        return hits;
    }

    /** True when a sound that starts at `onset` started in the 32-frame block that holds `frame`
        (the kick's sine leaves the block's first frame at 0). */
    static bool InBlockOf (int onset, double frame) { return onset > frame - 32.0 && onset <= frame + 1.0; }

    /** The tests' groove's kick alone at 120 BPM over two bars: every onset in the block of its step's grid point. */
    void ExpectTheKicksOnTheirGrid (int rate, int blockSize)
    {
        const auto groove = Render (4.2, Groove ({ "0 control 25 1" }),
                                    { "--sample-rate", std::to_string (rate), "--block-size", std::to_string (blockSize) });
        ASSERT_EQ (groove.exitCode, 0) << groove.err;
        const auto main = Main();
        ASSERT_GT (main.getNumSamples(), 4 * rate);
        const double framesPerSixteenth = rate * 60.0 / 120.0 / 4.0;
        std::vector<int> steps;
        for (const int onset : Onsets (main, 1e-5f, rate / 50))   // 20 ms of quiet, whatever the rate
        {
            const int step = (int) std::lround (onset / framesPerSixteenth);
            steps.push_back (step);
            // The first call delivers first the frames left over from settling, rendered before the play.
            if (step == 0)
                EXPECT_LE (onset, 32) << "the first step starts in the call's first block";
            else
                EXPECT_TRUE (InBlockOf (onset, step * framesPerSixteenth)) << "step " << step << " starts "
                                                                          << onset - step * framesPerSixteenth << " frames from its grid point";
        }
        EXPECT_EQ (steps, (std::vector<int> { 0, 8, 16, 22, 32 })) << "the kicks of two bars, nothing else";
    }

    double AuxPeak (int except = -1)
    {
        double peak = 0.0;
        for (int pair = 1; pair <= 16; ++pair)
        {
            if (pair == except)
                continue;
            char name[32];
            std::snprintf (name, sizeof (name), "out/slot1-aux%02d.wav", pair);
            const auto aux = ReadWav (name);
            EXPECT_GT (aux.getNumSamples(), 0) << name;
            peak = std::max (peak, Peak (aux));
        }
        return peak;
    }
};

} // namespace vexel_test::sound
