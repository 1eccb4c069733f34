// vexel-host on the plug-in, listened to: pads and host notes, routing, solo
// and mute, the soft clip, the tests' groove played by the sequencer, host
// automation of its sound and a saved state that sounds the same in another
// run, and no allocation on the render thread while the groove plays.

#include "RtasSoundFixture.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using vexel_test::Decibels;
using vexel_test::Field;
using vexel_test::HostRun;
using namespace vexel_test::sound;
namespace fs = std::filesystem;

class VexelRtasSoundTest : public RtasSoundFixture
{
};
} // namespace

TEST_F (VexelRtasSoundTest, APadAndAHostNoteSoundOnTheMainPairOnly)
{
    struct Case
    {
        const char* what;
        std::string press;
    };
    MapNote60ToPad1();
    for (const Case& c : { Case { "pad through the controller queue", "0 pad 1 100" },
                           Case { "host MIDI note", "0 note-on 1 60 100" } })
    {
        SCOPED_TRACE (c.what);
        const auto silent = Render (0.5, {}, { "--all-outputs" });
        ASSERT_EQ (silent.exitCode, 0) << silent.err;
        EXPECT_EQ (Peak (Main()), 0.0) << "nothing plays by itself";

        const auto run = Render (0.5, { c.press }, { "--all-outputs" });
        ASSERT_EQ (run.exitCode, 0) << run.err;
        EXPECT_GT (Decibels (Peak (Main())), -40.0);
        EXPECT_EQ (AuxPeak(), 0.0) << "the auxiliary pairs stay silent";
    }
    // The levels line names each file with its length and levels.
    const auto line = Render (0.5, { "0 pad 2 100" }).Line ("levels slot=1");
    EXPECT_NE (line.find ("slot1-main.wav"), std::string::npos) << line;
    EXPECT_EQ (Field (line, "frames"), std::to_string (44 * blockFrames)) << line; // whole blocks
    EXPECT_EQ (Field (line, "seconds"), "0.511") << line;
    EXPECT_GT (std::stod (Field (line, "peak-dbfs")), -40.0) << line;
    EXPECT_LT (std::stod (Field (line, "rms-dbfs")), std::stod (Field (line, "peak-dbfs"))) << line;
}

TEST_F (VexelRtasSoundTest, AHostNoteInACallLongerThanThePreparedBufferSoundsAtItsFrame)
{
    // Note 60 plays pad 1. The plug-in is prepared for 64 frames; then the
    // host grows its buffer and calls with 4096 frames, a note at frame 2000.
    fs::create_directories (folder / "data/Norvell/Vexel");
    Write ("data/Norvell/Vexel/midi.prefs", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<NorvellMidiMapping channel=\"0\"><Note note_number=\"60\" prog_number=\"0\"/></NorvellMidiMapping>\n");
    const auto run = Host ({ "--settle", "4000", "--block-size", "64,64,4096", "--blocks", "3", "--hardware-buffer", "64",
                             "--output-dir", "out", "--quiet-controls", "--at", "2 hardware-buffer 4096",
                             "--at", "2:2000 note-on 1 60 100" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    ASSERT_FALSE (run.Line ("settled").empty()) << run.out << run.err;
    EXPECT_EQ (Field (run.Line ("summary slot=1"), "suspended-renders"), "0");

    const auto main = Main();
    ASSERT_EQ (main.getNumSamples(), 64 + 64 + 4096);
    const int onset = 64 + 64 + 2000;
    EXPECT_EQ (Peak (main, 0, onset - 32), 0.0) << "nothing before the note's sub-block";
    EXPECT_GT (Decibels (Peak (main, onset, onset + 1024)), -40.0) << "the note sounds within the long call";
}

TEST_F (VexelRtasSoundTest, ATrackRoutedToAnAuxiliaryPairIsHeardThereOnly)
{
    // Output value 2 puts track 1 on the second auxiliary pair (channels 4 and 5).
    const auto run = Render (0.5, { "0 parameter 1735 2", "1 pad 1 110" }, { "--all-outputs" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_GT (Decibels (Peak (ReadWav ("out/slot1-aux02.wav"))), -40.0);
    EXPECT_LT (Peak (Main()), 1e-4) << "gone from the main pair";
    EXPECT_EQ (AuxPeak (2), 0.0) << "on no other pair";
}

TEST_F (VexelRtasSoundTest, SoloSilencesOtherTracksButNeverTheReturns)
{
    // Track 2 is soloed. Another track is silenced; track 2 itself, heard only
    // through send 1 and return 1 (its direct level at 0), is not.
    struct Case
    {
        const char* what;
        std::vector<std::string> lines;
        bool heard;
    };
    const std::vector<Case> cases = {
        { "another track", { "0 control 26 1", "2 pad 1 120" }, false },
        { "the soloed track through the return", { "0 control 26 1", "0 control 42 0", "0 control 76 0.8", "2 pad 2 120" }, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto run = Render (0.5, c.lines);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        if (c.heard)
        {
            EXPECT_GT (Decibels (Peak (Main())), -40.0);
        }
        else
            EXPECT_LT (Decibels (Peak (Main())), -80.0);
    }
}

TEST_F (VexelRtasSoundTest, MutingFadesATrackOutWithoutAClick)
{
    // The mute comes with block 6, while the kick (track 1) sounds: compared with the same
    // kick unmuted, its first 64 muted frames are not cut and it is gone 100 ms later.
    const std::vector<std::string> kick = { "0 pad 1 120" };
    ASSERT_EQ (Render (0.5, kick).exitCode, 0);
    const auto open = Main();
    auto muted = kick;
    muted.push_back ("6 control 9 1");
    ASSERT_EQ (Render (0.5, muted).exitCode, 0);
    const auto faded = Main();

    // Where the mute starts to show: the first frame from block 6 on where the two differ.
    const int from = 6 * blockFrames;
    int at = from;
    while (at < faded.getNumSamples() && std::fabs (faded.getSample (0, at) - open.getSample (0, at)) < 1e-3f)
        ++at;
    ASSERT_LT (at, from + 4 * blockFrames) << "the mute shows within a few blocks";
    EXPECT_NEAR (Peak (faded, 0, from) / Peak (open, 0, from), 1.0, 0.05) << "the same kick before the mute";
    const double before = Peak (open, at, at + 64);
    ASSERT_GT (before, 0.01);
    EXPECT_GT (Peak (faded, at, at + 64), 0.2 * before) << "no cut to zero";
    const int later = at + rate / 10;
    EXPECT_LT (Peak (faded, later, later + 2048), 0.02 * Peak (open, later, later + 2048)) << "faded out";
}

TEST_F (VexelRtasSoundTest, SoftClipKeepsManyLoudVoicesAtOrBelowFullScale)
{
    // Sixteen voices at full velocity, every channel at +24 dB and the master
    // at its top: without the soft clip the output is clamped most of the time.
    auto fullScaleFrames = [] (const juce::AudioBuffer<float>& b) {
        int count = 0;
        for (int i = 0; i < b.getNumSamples(); ++i)
            count += std::fabs (b.getSample (0, i)) >= 0.999f ? 1 : 0;
        return count;
    };
    int counted[2] {};
    for (const int softClip : { 1, 0 })
    {
        SCOPED_TRACE (softClip != 0 ? "soft clip" : "clamp");
        std::vector<std::string> lines = { "0 parameter 1637 " + std::to_string (softClip), "0 control 2 1" };
        for (int track = 1; track <= 16; ++track)
        {
            lines.push_back ("0 control " + std::to_string (41 + track - 1) + " 1");
            lines.push_back ("1 pad " + std::to_string (track) + " 127");
        }
        const auto run = Render (0.5, lines);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        const auto out = Main();
        EXPECT_LE (Peak (out), 1.0) << "never above 0 dBFS";
        EXPECT_GT (Decibels (Peak (out)), -6.0) << "loud";
        counted[softClip] = fullScaleFrames (out);
        if (softClip != 0)
        {
            EXPECT_LT (Peak (out), 1.0) << "the soft clip stays below full scale: no flat tops there";
        }
    }
    EXPECT_GT (counted[0], 2000);
    EXPECT_LT (counted[1], counted[0] / 20) << "the soft clip bends the peaks under full scale";
}

TEST_F (VexelRtasSoundTest, TheGroovePlaysThroughTheSequencer)
{
    // No MIDI reaches the plug-in: every onset comes from the first pattern.
    const auto stopped = Render (2.0, { "0 parameter 3016 1", "0 parameter 3017 1", "0 tempo 120" });
    ASSERT_EQ (stopped.exitCode, 0) << stopped.err;
    EXPECT_EQ (Peak (Main()), 0.0) << "silent while the transport stands";

    const auto run = Render (4.0, Groove());
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (Field (run.Line ("summary slot=1"), "midi-in"), "0/0");
    const auto groove = Main();
    ASSERT_EQ (groove.getNumSamples(), 345 * blockFrames); // whole blocks

    // Onsets: a 2.5 ms window at least twice as loud as the four before it.
    constexpr int window = 110;
    std::vector<double> level;
    for (int at = 0; at + window <= groove.getNumSamples(); at += window)
        level.push_back (Peak (groove, at, at + window));
    std::vector<double> onsets; // in steps
    for (size_t i = 0; i < level.size(); ++i)
    {
        double before = 0.0;
        for (size_t k = i >= 4 ? i - 4 : 0; k < i; ++k)
            before = std::max (before, level[k]);
        if (level[i] > 0.003 && level[i] > 2.0 * before)
            onsets.push_back ((double) (i * window) / framesPerStep);
    }
    // An onset within a few milliseconds of the step (the engine starts notes on its 32-frame sub-blocks).
    auto onsetAt = [&] (double step) {
        return std::any_of (onsets.begin(), onsets.end(), [step] (double o) { return o > step - 0.05 && o < step + 0.05; });
    };
    struct Case
    {
        const char* what;
        double step;
        bool onset;
    };
    const std::vector<Case> cases = {
        { "kick and hat on the one", 0.0, true },     { "snare on two", 4.0, true },
        { "ratchet's repeat", 14.5, true },           { "late ghost snare", 15.1875, true },
        { "no ghost on the grid", 15.0, false },      { "tom fill", 25.0, true },
        { "tom fill", 27.0, true },                   { "second time round", 32.0, true },
        { "nothing on the second sixteenth", 1.0, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ (onsetAt (c.step), c.onset) << c.what << " at step " << c.step << " (" << onsets.size() << " onsets)";
}

TEST_F (VexelRtasSoundTest, NotesSoundInTheBlockThatHoldsTheirFrame)
{
    // The engine renders 32-frame blocks; a note starts at the start of the one that holds its
    // frame, never in the block after it. Host calls of 441 frames leave frames over that the
    // next call delivers first, so its blocks do not start on the call's frames.
    struct Case
    {
        int rate;
        int blockSize;
    };
    MapNote60ToPad1();
    for (const Case& c : { Case { 44100, 512 }, Case { 44100, 441 }, Case { 96000, 512 }, Case { 96000, 441 } })
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, host calls of " << c.blockSize << " frames");
        const std::vector<std::string> rate = { "--sample-rate", std::to_string (c.rate), "--block-size", std::to_string (c.blockSize) };

        ExpectTheKicksOnTheirGrid (c.rate, c.blockSize);

        // A host note at frame 100 of call 4, and a pad pressed before call 200 when the kick has faded.
        const auto played = Render (220.0 * c.blockSize / c.rate, { "4:100 note-on 1 60 100", "200 pad 2 100" }, rate);
        ASSERT_EQ (played.exitCode, 0) << played.err;
        const auto onsets = Onsets (Main());
        ASSERT_EQ (onsets.size(), 2u);
        EXPECT_TRUE (InBlockOf (onsets[0], 4.0 * c.blockSize + 100)) << "the host note starts at " << onsets[0];
        if (c.blockSize % 32 == 0)
        {
            // The snare's tone starts at a zero crossing: its first frame may be silent.
            EXPECT_GE (onsets[1], 200 * c.blockSize) << "the pad sounds from the call's first frame";
            EXPECT_LE (onsets[1], 200 * c.blockSize + 1) << "the pad sounds from the call's first frame";
        }
        else
        {
            EXPECT_TRUE (InBlockOf (onsets[1], 200.0 * c.blockSize + 31)) << "the pad sounds from the call's first block, at " << onsets[1];
        }
    }
}

TEST_F (VexelRtasSoundTest, TheGrooveKeepsItsTimeAtEveryRateAHostUsesAndIsSilentWhereItCannot)
{
    // The engine's rate constants follow the host's rate (the tables made for a few rates
    // come from the nearest of them): at each rate and call size the kicks sit on their grid.
    struct Case
    {
        int rate;
        int blockSize;
    };
    for (const Case& c : { Case { 22050, 512 }, Case { 32000, 100 }, Case { 176400, 512 }, Case { 384000, 512 }, Case { 384000, 100 } })
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, host calls of " << c.blockSize << " frames");
        ExpectTheKicksOnTheirGrid (c.rate, c.blockSize);
    }

    // Below 22,050 Hz the filters cannot follow: the instance says so and stays silent.
    for (const int rate : { 8000, 16000 })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz");
        const auto run = Render (1.0, Groove ({ "1 pad 1 120" }), { "--sample-rate", std::to_string (rate) });
        ASSERT_EQ (run.exitCode, 0) << run.err;
        EXPECT_NE (run.err.find ("Vexel: the sample rate " + std::to_string (rate) + " Hz is not supported"), std::string::npos) << run.err;
        const auto main = Main();
        ASSERT_GT (main.getNumSamples(), 0);
        EXPECT_EQ (Peak (main), 0.0) << "silent";
    }
}

TEST_F (VexelRtasSoundTest, ANoteOffNeverStartsAHit)
{
    // The closed hat alone. Its step-14 ratchet plays three hits closer together than a
    // note-off comes, so each note-on arrives while the one before is still held; so do
    // overlapping host notes (on, on, off). Neither the note-offs nor the hits after them
    // sound a hit of their own.
    fs::create_directories (folder / "data/Norvell/Vexel");
    Write ("data/Norvell/Vexel/midi.prefs", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<NorvellMidiMapping channel=\"0\"><Note note_number=\"62\" prog_number=\"2\"/></NorvellMidiMapping>\n");
    struct Case
    {
        const char* what;
        int tempo;
        std::vector<std::string> lines;
        double seconds;
        double from, to;   // in sixteenths
        size_t hits;
    };
    const std::vector<Case> cases = {
        { "the ratchet at 174 BPM", 174, Groove ({ "0 tempo 174", "0 control 27 1" }), 1.6, 13.9, 14.9, 3 },
        { "the hit after the ratchet at 174 BPM", 174, Groove ({ "0 tempo 174", "0 control 27 1" }), 1.6, 15.9, 16.9, 1 },
        { "the ratchet at 200 BPM", 200, Groove ({ "0 tempo 200", "0 control 27 1" }), 1.3, 13.9, 14.9, 3 },
        { "the hit after the ratchet at 200 BPM", 200, Groove ({ "0 tempo 200", "0 control 27 1" }), 1.3, 15.9, 16.9, 1 },
        { "the ratchet at 300 BPM", 300, Groove ({ "0 tempo 300", "0 control 27 1" }), 1.0, 13.9, 14.9, 3 },
        { "host notes on, on, off", 120, { "2 note-on 1 62 100", "6 note-on 1 62 100", "10 note-off 1 62" }, 0.35, 0.0, 64.0, 2 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto run = Render (c.seconds, c.lines);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        const double sixteenth = rate * 60.0 / c.tempo / 4.0;
        const auto hits = Hits (Main(), c.from * sixteenth, c.to * sixteenth);
        std::string at;
        for (const int frame : hits)
            at += " " + std::to_string (frame / sixteenth);
        EXPECT_EQ (hits.size(), c.hits) << "hits at sixteenths" << at;
    }
}

TEST_F (VexelRtasSoundTest, TheMetronomeClicksOnAFreshDataFolder)
{
    // Nothing but the plug-in puts the click files in place: a fresh data folder gets them,
    // and the metronome (parameter 3153), sent to the first auxiliary pair (3010), clicks
    // high on the first beat of the groove's two-bar pattern and low on the others.
    const auto run = Render (4.2, Groove ({ "0 parameter 3153 1", "0 parameter 3010 1" }), { "--all-outputs" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const fs::path audio = folder / "data/Norvell/Vexel/Resources/Audio";
    juce::AudioBuffer<float> clicks[2];
    const char* names[2] = { "ClickHigh.aif", "ClickLow.aif" };
    for (int k = 0; k < 2; ++k)
    {
        juce::AiffAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (juce::File ((audio / names[k]).string()).createInputStream().release(), true));
        ASSERT_NE (reader, nullptr) << names[k] << " in the data folder";
        clicks[k].setSize (1, (int) reader->lengthInSamples);
        reader->read (&clicks[k], 0, (int) reader->lengthInSamples, 0, true, false);
        ASSERT_GT (clicks[k].getNumSamples(), 1000);
    }

    const auto aux = ReadWav ("out/slot1-aux01.wav");
    EXPECT_LT (Peak (aux), 1.0);
    // Which click a beat plays: the one its first frames follow most closely.
    auto likeness = [&] (int at, const juce::AudioBuffer<float>& click) {
        double dot = 0.0, a = 0.0, b = 0.0;
        for (int i = 0; i < 1000 && at + i < aux.getNumSamples(); ++i)
        {
            dot += (double) aux.getSample (0, at + i) * click.getSample (0, i);
            a += (double) aux.getSample (0, at + i) * aux.getSample (0, at + i);
            b += (double) click.getSample (0, i) * click.getSample (0, i);
        }
        return a > 0.0 && b > 0.0 ? dot / std::sqrt (a * b) : 0.0;
    };
    std::string heard;
    const auto onsets = Onsets (aux);
    for (size_t k = 0; k < onsets.size(); ++k)
    {
        EXPECT_TRUE (InBlockOf (onsets[k], k * rate * 0.5)) << "beat " << k << " at " << onsets[k];
        const double high = likeness (onsets[k], clicks[0]), low = likeness (onsets[k], clicks[1]);
        heard += std::max (high, low) < 0.99 ? '?' : high > low ? 'H' : 'L';
    }
    EXPECT_EQ (heard, "HLLLLLLLH") << "a click per beat at 120 BPM";
    EXPECT_EQ (Peak (ReadWav ("out/slot1-aux02.wav")), 0.0) << "on the first pair only";
}

TEST_F (VexelRtasSoundTest, AutomationChangesTheGrooveAndAStateBringsItBackInAnotherRun)
{
    const auto plain = Render (4.0, Groove());
    ASSERT_EQ (plain.exitCode, 0) << plain.err;
    const double plainRms = Decibels (Rms (Main()));
    const double plainSettledRms = Rms (Main(), rate);
    ASSERT_GT (plainRms, -40.0);

    // Each automation ends at `last`, which a run that sets it from the start sounds like.
    struct Case
    {
        const char* what;
        std::vector<std::string> automation;
        std::vector<std::string> last;
    };
    const std::vector<Case> cases = {
        { "master volume", { "0 control 2 0.35", "20 control 2 0.2" }, { "0 control 2 0.2" } },
        // The kick's and the snare's track filter cutoff (parameters 191 and 192) closed down.
        { "track filter cutoff", { "0 control 193 0.3", "20 control 193 0.02", "20 control 194 0.02", "20 control 195 0.02" },
          { "0 control 193 0.02", "0 control 194 0.02", "0 control 195 0.02" } },
    };
    // A value set at block 0 glides in over the first hits; a restored one is there from the start.
    const int settledFrom = rate;
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto automated = Render (4.0, Groove (c.automation), { "--save-state", "state.bin" });
        ASSERT_EQ (automated.exitCode, 0) << automated.err;
        const double automatedRms = Decibels (Rms (Main(), settledFrom));
        EXPECT_GT (std::fabs (automatedRms - Decibels (plainSettledRms)), 3.0) << "audibly different";

        // A new run loads the state before it renders: its last values sound the same from the start.
        const auto held = Render (4.0, Groove (c.last));
        ASSERT_EQ (held.exitCode, 0) << held.err;
        const double heldRms = Decibels (Rms (Main(), settledFrom));
        const auto restored = Render (4.0, Groove(), { "--load-state", "state.bin" });
        ASSERT_EQ (restored.exitCode, 0) << restored.err;
        EXPECT_FALSE (restored.Line ("state loaded slot=1").empty());
        EXPECT_NEAR (Decibels (Rms (Main(), settledFrom)), heldRms, 0.3) << "restored";
        EXPECT_GT (std::fabs (heldRms - Decibels (plainSettledRms)), 3.0);
    }
}

TEST_F (VexelRtasSoundTest, TheRenderThreadAllocatesNothingAndTakesNoLockWhileTheGroovePlays)
{
    // Host automation from the render thread and from the main thread, a pad,
    // and the sequencer's own parameter reports: none of it may allocate or
    // wait for a lock on the render thread.
    const auto run = Render (4.0, Groove ({ "40 pad 5 100", "60 control 2 0.4", "80 control 42 0.3 main", "100 control 9 1" }),
                             {}, VEXEL_COUNTING_HOST_PATH);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto line = run.Line ("render-allocations");
    ASSERT_FALSE (line.empty()) << run.out;
    EXPECT_EQ (Field (line, "allocations"), "0");
    EXPECT_EQ (Field (line, "releases"), "0");
    const auto locks = run.Line ("render-locks");
    ASSERT_FALSE (locks.empty()) << run.out;
    if (Field (locks, "counts-locks") == "1")
    {
        EXPECT_EQ (Field (locks, "locks"), "0") << "the callback lock is only tried, and the message-thread check takes none";
    }
    EXPECT_GT (Decibels (Peak (Main())), -30.0);

    // Nor does it take a page fault once the first bar has played: the engine's
    // memory is resident before the audio thread first needs it. (A sanitizer's
    // shadow memory is made as it is first touched, so its builds do not count.)
    ExpectNoPageFaultAfterTheFirstBar (run);
}

TEST_F (VexelRtasSoundTest, TheRenderThreadTakesNoPageFaultAfterTheFirstBarWithDelayLinesOnEveryTrack)
{
    // A chorus on every track's first insert and a delay on every second one:
    // more delay lines at once than the arena keeps ready, so the first blocks
    // take rings not yet resident; they are made resident before the lines'
    // writes reach their later pages (a long line takes two seconds to fill).
    namespace P = NORVELL_VEXEL::ParameterIds;
    namespace K = NORVELL_VEXEL::ModuleKinds;
    std::vector<std::string> lines;
    for (int t = 0; t < P::trackCount; ++t)
    {
        lines.push_back ("0 parameter " + std::to_string (P::insertEffect1Kind + t) + " "
                         + std::to_string (K::chorus - K::bypass));
        lines.push_back ("0 parameter " + std::to_string (P::insertEffect2Kind + t) + " "
                         + std::to_string (K::delay - K::bypass));
    }
    // A host renders in real time, so its message thread has seconds of turns
    // while the lines fill (the kernel's events, and with them the rings'
    // upkeep, are polled every half second); an offline render outruns it on a
    // busy machine, so give the message thread those turns: one while the
    // effects are sent, one after the kernel has taken their lines, both long
    // enough for a poll and well inside the first bar.
    for (const int block : { 4, 64 })
        lines.push_back (std::to_string (block) + " pump 600");
    const auto run = Render (5.0, Groove (lines), {}, VEXEL_COUNTING_HOST_PATH);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (Field (run.Line ("render-allocations"), "allocations"), "0");
    EXPECT_GT (Decibels (Peak (Main())), -30.0);
    ExpectNoPageFaultAfterTheFirstBar (run);
}

TEST_F (VexelRtasSoundTest, ThePanPlacesATrackBetweenTheChannelsOfItsPair)
{
    // The mapper's pan law: p = (atan (6 (v - 0.5)) / atan 3 + 1) / 2, left
    // 1 - p^2, right 1 - (p - 1)^2. A soft hit keeps the track filter linear,
    // so the two channels of one hit stand in that ratio.
    auto gains = [] (double pan) {
        const double p = (std::atan (6.0 * (pan - 0.5)) / std::atan (3.0) + 1.0) / 2.0;
        return std::pair { 1.0 - p * p, 1.0 - (p - 1.0) * (p - 1.0) };
    };
    struct Case
    {
        const char* what;
        int track;
        double pan;
        int pair; // 0 main, else the auxiliary pair the track is routed to
    };
    const std::vector<Case> cases = {
        { "kick centre", 1, 0.5, 0 },  { "kick hard left", 1, 0.0, 0 },  { "kick a quarter", 1, 0.25, 0 },
        { "kick three quarters", 1, 0.75, 0 }, { "kick hard right", 1, 1.0, 0 },
        { "snare hard left", 2, 0.0, 0 }, { "snare hard right", 2, 1.0, 0 },
        { "kick on aux 2, hard left", 1, 0.0, 2 }, { "kick on aux 2, a quarter", 1, 0.25, 2 },
    };
    double centreLeft = 0.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<std::string> lines = { "0 control " + std::to_string (2 + 57 + c.track - 1) + " " + std::to_string (c.pan),
                                           "2 pad " + std::to_string (c.track) + " 60" };
        if (c.pair != 0)
            lines.push_back ("0 parameter " + std::to_string (1735 + c.track - 1) + " " + std::to_string (c.pair));
        const auto run = Render (0.6, lines, { "--all-outputs" });
        ASSERT_EQ (run.exitCode, 0) << run.err;
        char name[32];
        std::snprintf (name, sizeof (name), "out/slot1-aux%02d.wav", c.pair);
        const auto out = c.pair == 0 ? Main() : ReadWav (name);
        ASSERT_EQ (out.getNumChannels(), 2);
        if (c.pair != 0)
        {
            EXPECT_EQ (Peak (Main()), 0.0) << "nothing left on the main pair";
        }
        const double left = out.getMagnitude (0, 0, out.getNumSamples());
        const double right = out.getMagnitude (1, 0, out.getNumSamples());
        const auto [leftGain, rightGain] = gains (c.pan);
        ASSERT_GT (Decibels (std::max (left, right)), -50.0);
        if (c.pan == 0.5)
        {
            centreLeft = left;
            EXPECT_NEAR (Decibels (left), Decibels (right), 0.01) << "centre: equal on both";
        }
        else if (c.pan == 0.0)
            EXPECT_EQ (right, 0.0) << "hard left: the left channel only";
        else if (c.pan == 1.0)
            EXPECT_EQ (left, 0.0) << "hard right: the right channel only";
        else
            EXPECT_NEAR (Decibels (left / right), 20.0 * std::log10 (leftGain / rightGain), 0.5);
        if (c.track == 1 && c.pair == 0 && c.pan < 0.5)
        {
            EXPECT_NEAR (Decibels (left / centreLeft), 20.0 * std::log10 (leftGain / 0.75), 0.5) << "louder on its side";
        }
    }
}

TEST_F (VexelRtasSoundTest, VelocitySpansAMusicalRangeOnPadsAndHostNotes)
{
    // Host notes reach the pads through the MIDI learn mapping: note 60 plays pad 1, 61 pad 2.
    fs::create_directories (folder / "data/Norvell/Vexel");
    Write ("data/Norvell/Vexel/midi.prefs", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<NorvellMidiMapping channel=\"0\"><Note note_number=\"60\" prog_number=\"0\"/>"
                              "<Note note_number=\"61\" prog_number=\"1\"/></NorvellMidiMapping>\n");
    struct Case
    {
        const char* what;
        std::string (*press) (int velocity);
    };
    const Case cases[] = {
        { "kick pad", [] (int v) { return "2 pad 1 " + std::to_string (v); } },
        { "snare pad", [] (int v) { return "2 pad 2 " + std::to_string (v); } },
        { "kick host note", [] (int v) { return "2 note-on 1 60 " + std::to_string (v); } },
        { "snare host note", [] (int v) { return "2 note-on 1 61 " + std::to_string (v); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        double previous = 0.0, softest = 0.0, loudest = 0.0;
        for (const int velocity : { 1, 64, 127 })
        {
            const auto run = Render (0.6, { c.press (velocity) });
            ASSERT_EQ (run.exitCode, 0) << run.err;
            const double rms = Rms (Main());
            ASSERT_GT (rms, 0.0);
            EXPECT_GT (Decibels (rms), Decibels (previous) + 3.0) << "velocity " << velocity << " is louder";
            previous = rms;
            (velocity == 1 ? softest : loudest) = rms;
        }
        EXPECT_GT (Decibels (loudest / softest), 18.0);
        EXPECT_LT (Decibels (loudest / softest), 36.0);
    }
}

TEST_F (VexelRtasSoundTest, VelocityEmphasisSoftensTheNotesTheSwingShortens)
{
    // With swing, emphasis plays the shortened sixteenths at three quarters of
    // their velocity; without swing nothing is shortened and nothing changes.
    struct Case
    {
        const char* what;
        std::vector<std::string> swing;
        bool changes;
    };
    const std::vector<Case> cases = {
        { "swing", { "0 control 4 0.6" }, true },
        { "no swing", {}, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::AudioBuffer<float> played[2];
        for (const int emphasis : { 0, 1 })
        {
            auto lines = Groove (c.swing);
            lines.push_back ("0 parameter 1636 " + std::to_string (emphasis));
            ASSERT_EQ (Render (4.0, lines).exitCode, 0);
            played[emphasis] = Main();
        }
        ASSERT_EQ (played[0].getNumSamples(), played[1].getNumSamples());
        double difference = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < played[0].getNumSamples(); ++i)
                difference = std::max (difference, (double) std::fabs (played[0].getSample (ch, i) - played[1].getSample (ch, i)));
        if (! c.changes)
        {
            EXPECT_EQ (difference, 0.0);
            continue;
        }
        EXPECT_GT (difference, 0.01);
        // The first beat's downbeat is never shortened: the two agree on it.
        EXPECT_EQ (Peak (played[0], 0, (int) framesPerStep / 2), Peak (played[1], 0, (int) framesPerStep / 2));
        EXPECT_LT (Decibels (Rms (played[1])), Decibels (Rms (played[0])) - 0.3) << "softer overall";
    }
}

TEST_F (VexelRtasSoundTest, WritingTheShownValuesOfTheMixAndTheMasterFilterBackChangesNothing)
{
    // What a fresh instance shows for each control, as the host reads it before its first render.
    const auto listed = Host ({ "--no-settle", "--blocks", "1", "--quiet-controls", "--at", "0 controls" });
    ASSERT_EQ (listed.exitCode, 0) << listed.err;
    auto shown = [&listed] (int index) {
        for (const auto& line : listed.Lines ("control slot=1 "))
            if (Field (line, "index") == std::to_string (index))
                return Field (line, "value");
        return std::string();
    };

    const auto plain = Render (2.0, Groove());
    ASSERT_EQ (plain.exitCode, 0) << plain.err;
    const auto reference = Main();
    ASSERT_GT (Decibels (Rms (reference)), -40.0);

    // Control index = parameter id + 2. The snare is track 2.
    struct Case
    {
        const char* what;
        int index;
    };
    for (const Case& c : { Case { "main volume", 2 }, Case { "the snare's volume", 42 }, Case { "the snare's pan", 60 },
                           Case { "the master filter's cutoff", 5 }, Case { "the master filter's bypass", 8 } })
    {
        SCOPED_TRACE (c.what);
        const std::string value = shown (c.index);
        ASSERT_FALSE (value.empty()) << listed.out;
        const auto run = Render (2.0, Groove ({ "0 control-raw " + std::to_string (c.index) + " " + value }));
        ASSERT_EQ (run.exitCode, 0) << run.err;
        const auto written = Main();
        ASSERT_EQ (written.getNumSamples(), reference.getNumSamples());
        double largest = 0.0;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < written.getNumSamples(); ++i)
                largest = std::max (largest, (double) std::fabs (written.getSample (channel, i) - reference.getSample (channel, i)));
        // The host's 32-bit control value may come back a float step off the
        // stored one, and the output gain may still be a few millionths from
        // its level on the first frames after a short settle.
        EXPECT_LT (Decibels (largest), -100.0) << "the same samples";
    }
}

namespace
{
/** Level (dB) of the left channel from `from` on, through a two-pole low-pass at
    `lowPassHz` and a two-pole high-pass at `highPassHz` (0: none). */
double BandDb (const juce::AudioBuffer<float>& b, int from, double highPassHz, double lowPassHz)
{
    auto onePole = [] (std::vector<double>& x, double hz) {
        const double a = std::exp (-2.0 * M_PI * hz / rate);
        double y = 0.0;
        for (double& v : x)
            v = y = (1.0 - a) * v + a * y;
    };
    std::vector<double> x;
    for (int i = from; i < b.getNumSamples(); ++i)
        x.push_back (b.getSample (0, i));
    for (int pass = 0; pass < 2; ++pass)
    {
        if (lowPassHz > 0.0)
            onePole (x, lowPassHz);
        if (highPassHz > 0.0)
        {
            std::vector<double> low = x;
            onePole (low, highPassHz);
            for (size_t i = 0; i < x.size(); ++i)
                x[i] -= low[i];
        }
    }
    double sum = 0.0;
    for (double v : x)
        sum += v * v;
    return 10.0 * std::log10 (sum / (double) std::max<size_t> (1, x.size()) + 1e-30);
}

struct Bands
{
    double low, mid, high;
};

Bands BandsOf (const juce::AudioBuffer<float>& b)
{
    return { BandDb (b, rate, 0.0, 150.0), BandDb (b, rate, 600.0, 2500.0), BandDb (b, rate, 5000.0, 0.0) };
}
} // namespace

TEST_F (VexelRtasSoundTest, TheMasterFilterTypes3To7FilterTheGroove)
{
    // Against the groove as it plays by default (the master filter bypassed), the
    // multimode filter switched on at about 1.5 kHz with no resonance tilts it:
    // types 3 and 6 (the mix follows the resonance) as low-passes, 5 and 7 as
    // high-passes, 4 as a band-pass.
    const auto plain = Render (3.0, Groove());
    ASSERT_EQ (plain.exitCode, 0) << plain.err;
    const Bands open = BandsOf (Main());
    ASSERT_GT (open.low, -60.0);
    ASSERT_GT (open.high, -70.0);

    enum Shape { lowPass, bandPass, highPass };
    struct Case { int type; Shape shape; };
    for (const Case c : { Case { 3, lowPass }, Case { 4, bandPass }, Case { 5, highPass }, Case { 6, lowPass },
                          Case { 7, highPass } })
    {
        SCOPED_TRACE ("type " + std::to_string (c.type));
        const auto run = Render (3.0, Groove ({ "0 parameter 5 " + std::to_string (c.type / 7.0), "0 parameter 6 0",
                                                "0 parameter 3 0.55", "0 parameter 4 0" }));
        ASSERT_EQ (run.exitCode, 0) << run.err;
        const Bands filtered = BandsOf (Main());
        switch (c.shape)
        {
            case lowPass:
                EXPECT_LT ((filtered.high - filtered.low) - (open.high - open.low), -10.0);
                break;
            case highPass:
                EXPECT_LT ((filtered.low - filtered.high) - (open.low - open.high), -15.0);
                break;
            case bandPass:
                EXPECT_LT ((filtered.low - filtered.mid) - (open.low - open.mid), -6.0);
                EXPECT_LT ((filtered.high - filtered.mid) - (open.high - open.mid), -6.0);
                break;
        }
    }
}

TEST_F (VexelRtasSoundTest, HostNotes36To51PlayTheSixteenPadsOnAFreshInstallationAndAUsersMappingIsKept)
{
    ASSERT_TRUE (vexel_test::WritePadNotesMidiFile (folder / "pads.mid"));
    const fs::path prefs = folder / "data/Norvell/Vexel/midi.prefs";
    const std::vector<std::string> midi = { "--midi-file", "pads.mid" };
    auto hitsAtTheNotes = [&] {
        const auto main = Main();
        int heard = 0;
        for (int pad = 0; pad < 16; ++pad)
        {
            const int at = (int) ((pad + 1) * 0.25 * rate);
            const double before = Peak (main, at - 512, at - 32), after = Peak (main, at - 32, at + 2048);
            heard += after > 0.01 && after > 1.8 * before ? 1 : 0;
        }
        return heard;
    };

    ASSERT_FALSE (fs::exists (prefs));
    const auto fresh = Render (4.5, {}, midi);
    ASSERT_EQ (fresh.exitCode, 0) << fresh.err;
    EXPECT_EQ (hitsAtTheNotes(), 16) << "every pad answers its note";
    ASSERT_TRUE (fs::exists (prefs)) << "the default map is written where it was missing";
    const std::string written = Read ("data/Norvell/Vexel/midi.prefs");
    EXPECT_NE (written.find ("note_number=\"36\" prog_number=\"0\""), std::string::npos);
    EXPECT_NE (written.find ("note_number=\"51\" prog_number=\"15\""), std::string::npos);

    // A user's own map stays as it is: here only note 60 plays, so the file's notes are silent.
    MapNote60ToPad1();
    const std::string own = Read ("data/Norvell/Vexel/midi.prefs");
    const auto kept = Render (4.5, {}, midi);
    ASSERT_EQ (kept.exitCode, 0) << kept.err;
    EXPECT_EQ (hitsAtTheNotes(), 0);
    EXPECT_NE (Read ("data/Norvell/Vexel/midi.prefs").find ("note_number=\"60\""), std::string::npos);
    EXPECT_EQ (Read ("data/Norvell/Vexel/midi.prefs").find ("note_number=\"36\""), std::string::npos) << own;
}

TEST_F (VexelRtasSoundTest, AHostWriteOfAMasterSlotsKindPutsThatEffectOnTheGroove)
{
    // Parameter 834 holds master slot 1's kind as kind - 22: 8 is the plate
    // reverb, which the master offers; 200 names no kind and changes nothing.
    auto render = [&] (std::vector<std::string> more) {
        const auto run = Render (2.0, Groove (std::move (more)));
        EXPECT_EQ (run.exitCode, 0) << run.err;
        return Main();
    };
    const auto dry = render ({});
    const auto plate = render ({ "0 parameter 834 8" });
    const auto none = render ({ "0 parameter 834 200" });
    ASSERT_EQ (plate.getNumSamples(), dry.getNumSamples());
    ASSERT_EQ (none.getNumSamples(), dry.getNumSamples());
    auto differenceRms = [&] (const juce::AudioBuffer<float>& b) {
        juce::AudioBuffer<float> d (b);
        for (int c = 0; c < d.getNumChannels(); ++c)
            d.addFrom (c, 0, dry, c, 0, d.getNumSamples(), -1.0f);
        return Rms (d);
    };
    EXPECT_GT (Decibels (differenceRms (plate)), Decibels (Rms (dry)) - 20.0) << "the reverb is heard";
    EXPECT_EQ (differenceRms (none), 0.0) << "a kind no slot offers leaves the slot as it was";
}
