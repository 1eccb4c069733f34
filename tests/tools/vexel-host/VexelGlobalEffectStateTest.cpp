// vexel-host on the plug-in: a return effect and a master effect picked and
// turned by host writes are part of the project's global records. A state
// saved then and loaded into a new instance plays the same render again, and
// so does the project saved or exported and loaded by name: the kinds and
// their knobs hold, not the empty slots of a fresh project. A factory project
// plays the return effects its file holds.

#include "RtasHostFixture.h"
#include "RenderMeasures.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using vexel_test::Decibels;
using vexel_test::KnobValue;
using vexel_test::HighShare;
namespace V = NORVELL_VEXEL;
namespace K = V::ModuleKinds;
namespace P = V::ParameterIds;

constexpr int rate = 44100;
constexpr int blockFrames = 512;
constexpr int playBlock = 86;               // a silent second first, in which the slots' mix moves to wet
constexpr int stopBlock = playBlock + 87;   // half a bar of the groove, its last hit included
constexpr double seconds = 3.1;
constexpr int playFrom = playBlock * blockFrames;
constexpr int tailFrom = playFrom + (int) (1.6 * rate);   // the groove's own sound has died here
constexpr double unitySend = 90.0 / 114.0;                // 0 dB on the send law (114 x - 90 dB)
// The room's tail moves by several dB between runs of one script (seen up to
// 8.3 on a loaded machine); without the room, or with its default size, it
// lies 20 dB and more below, so a tail within this spread is the same room.
constexpr double tailSpreadDb = 12.0;

/** The RMS of both channels over [from, to). */
double Rms (const juce::AudioBuffer<float>& b, int from, int to)
{
    to = std::min (to, b.getNumSamples());
    if (to <= from)
        return 0.0;
    double sum = 0.0;
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = from; i < to; ++i)
            sum += (double) b.getSample (c, i) * b.getSample (c, i);
    return std::sqrt (sum / (double) (b.getNumChannels() * (to - from)));
}

/** What the slots hold: a room on return 1 (its size knob), a crusher on master 1 (its depth word). */
struct Slots
{
    int returnKind = K::bypass;
    double roomSize = -1.0;   // below 0: the kind's default
    int masterKind = K::bypass;
    int crusherBits = 15;
};

class VexelGlobalEffectStateTest : public vexel_test::GrooveHostFixture
{
protected:
    /** The groove once, with `slots` picked by host writes (none when `slots` is null), the main pair. */
    juce::AudioBuffer<float> Render (const Slots* slots, const std::vector<std::string>& extra = {},
                                     const std::vector<std::string>& atEnd = {}, const std::string& dataFolder = {})
    {
        std::vector<std::string> lines = { "0 parameter 3016 1", "0 parameter 3017 1", "0 tempo 120" };
        if (slots != nullptr)
            Pick (lines, *slots);
        // The writes reach the engine through the message thread; an offline
        // render outruns it on a busy machine, so give it its turns before the
        // groove starts, as the second of silence gives it in a real-time host.
        lines.push_back ("1 pump 100");
        lines.push_back (std::to_string (playBlock - 1) + " pump 100");
        lines.push_back (std::to_string (playBlock) + " play");
        lines.push_back (std::to_string (stopBlock) + " stop");
        lines.insert (lines.end(), atEnd.begin(), atEnd.end());
        std::vector<std::string> args = { "--settle", "4000", "--block-size", std::to_string (blockFrames), "--seconds",
                                          std::to_string (seconds), "--output-dir", "out", "--quiet-controls" };
        args.insert (args.end(), extra.begin(), extra.end());
        vexel_test::AppendScript (args, lines);
        std::filesystem::remove_all (folder / "out");
        // Another data folder starts, as this test's own does, with the default project and the tests' groove.
        if (! dataFolder.empty())
            StartWithTheDefaultProject (folder / dataFolder);
        const std::string environment =
            dataFolder.empty() ? std::string ("VEXEL_DIALOGS=dismiss") : vexel_test::PrivateDataEnvironment (folder / dataFolder);
        const auto run = Host (args, VEXEL_HOST_PATH, environment);
        EXPECT_EQ (run.exitCode, 0) << run.err;
        EXPECT_FALSE (run.Line ("settled").empty()) << run.out << run.err;
        for (const std::string command : { "export-project ", "import-project ", "load-project ", "save-project " })
            for (const auto& line : run.Lines (command))
                EXPECT_EQ (vexel_test::Field (line, "result"), "1") << line;
        for (const auto& line : run.Lines ("parameter "))
            EXPECT_EQ (vexel_test::Field (line, "result"), "1") << line;
        return ReadWav ("out/slot1-main.wav");
    }

    static void Pick (std::vector<std::string>& lines, const Slots& s)
    {
        auto write = [&] (int id, const std::string& value) { lines.push_back ("0 parameter " + std::to_string (id) + " " + value); };
        for (int t = 0; t < P::trackCount; ++t)
            write (P::trackSend1 + t, std::to_string (unitySend));
        write (P::returnEffect1Kind, std::to_string (s.returnKind - K::bypass));
        if (s.roomSize >= 0.0)
            write (V::GetFxSlotParamBase (V::EffectSlotTable::firstReturnChannel, 0, true), std::to_string (s.roomSize));
        write (P::masterEffect1Kind, std::to_string (s.masterKind - K::bypass));
        const int crusher = V::GetFxSlotParamBase (V::EffectSlotTable::masterChannel, 0, true);
        write (crusher, KnobValue (s.crusherBits, 15));
        write (crusher + 1, KnobValue (9, 9));
    }
};
} // namespace

TEST_F (VexelGlobalEffectStateTest, AReturnAndAMasterEffectPickedAndTurnedSoundTheSameFromTheirStateInANewInstance)
{
    const auto dry = Render (nullptr);
    const int end = dry.getNumSamples();
    ASSERT_GT (end, tailFrom + rate / 4);
    ASSERT_GT (Decibels (Rms (dry, playFrom, end)), -40.0) << "the groove plays";
    ASSERT_LT (Decibels (Rms (dry, tailFrom, end)), -100.0) << "and has died at the tail";
    const double dryShare = HighShare (dry, playFrom, end, rate);

    const Slots picked { K::plateReverb, 0.7, K::bitCrusher, 2 };
    const auto played = Render (&picked, { "--save-state", "state.bin" });
    const double playedLevel = Decibels (Rms (played, playFrom, end));
    const double playedTail = Decibels (Rms (played, tailFrom, end));
    const double playedShare = HighShare (played, playFrom, end, rate);
    EXPECT_GT (playedTail, -60.0) << "the room rings on after the groove";
    EXPECT_LT (playedShare, 0.3 * dryShare) << "the crusher's lowest rate takes the top away";

    // A new instance of the state, nothing written: the same sound. (The room's
    // tail varies by some dB from run to run, far less than it does without the
    // room or with the default one, so levels are compared.)
    const auto restored = Render (nullptr, { "--load-state", "state.bin" });
    ASSERT_EQ (restored.getNumSamples(), played.getNumSamples());
    EXPECT_NEAR (Decibels (Rms (restored, playFrom, end)), playedLevel, 1.0);
    EXPECT_NEAR (Decibels (Rms (restored, tailFrom, end)), playedTail, tailSpreadDb) << "the room is the state's";
    EXPECT_NEAR (HighShare (restored, playFrom, end, rate), playedShare, 0.25 * playedShare) << "the crusher is the state's";

    // The knobs are the state's, not the kinds' defaults: the default room dies
    // soon, and at full depth the crusher leaves out the steps' hiss.
    const Slots defaults { K::plateReverb, -1.0, K::bitCrusher, 15 };
    const auto plain = Render (&defaults);
    EXPECT_LT (Decibels (Rms (plain, tailFrom, end)), playedTail - 20.0);
    EXPECT_LT (HighShare (plain, playFrom, end, rate), playedShare / 3.0);
}

TEST_F (VexelGlobalEffectStateTest, AFactoryProjectPlaysTheReturnEffectsItsFileHolds)
{
    // "Analog Heat" holds a plate reverb on return 1, to which its snare (track 3) sends.
    // The snare hit once, as the project holds it and with both returns emptied by host writes.
    auto hit = [&] (bool emptied) {
        std::vector<std::string> args = { "--settle", "4000", "--block-size", std::to_string (blockFrames), "--seconds", "3",
                                          "--output-dir", "out", "--quiet-controls", "--project", "Analog Heat",
                                          "--at", "86 pad 3 127" };
        if (emptied)
            for (const int id : { P::returnEffect1Kind, P::returnEffect2Kind })
                args.insert (args.end(), { "--at", "0 parameter " + std::to_string (id) + " 0" });
        std::filesystem::remove_all (folder / "out");
        const auto run = Host (args, VEXEL_HOST_PATH, "VEXEL_DIALOGS=dismiss");
        EXPECT_EQ (run.exitCode, 0) << run.err;
        EXPECT_NE (run.out.find ("load-project slot=1 name=\"Analog Heat\" result=1"), std::string::npos) << run.out;
        return ReadWav ("out/slot1-main.wav");
    };
    const auto held = hit (false);
    const auto emptied = hit (true);
    const int from = playFrom, to = held.getNumSamples();
    const int tail = playFrom + (int) (0.8 * rate);
    ASSERT_GT (to, tail + rate / 4);
    ASSERT_GT (Decibels (emptied.getMagnitude (from, tail - from)), -40.0) << "the snare is heard";
    EXPECT_GT (Decibels (Rms (held, tail, to)), Decibels (Rms (emptied, tail, to)) + 10.0)
        << "the project's room rings on after its snare " << Decibels (Rms (held, tail, to)) << " against "
        << Decibels (Rms (emptied, tail, to));
}

TEST_F (VexelGlobalEffectStateTest, AReturnAndAMasterEffectPickedHoldThroughAnExportedProjectLoadedInAnotherLibrary)
{
    // The project is exported after the groove, imported into the library of
    // another data folder and loaded there by its name in a new instance.
    const Slots picked { K::plateReverb, 0.7, K::bitCrusher, 2 };
    const std::string file = (folder / "Room.vxk").string();
    const auto played = Render (&picked, {}, { std::to_string (stopBlock + 10) + " export-project " + file });
    const int end = played.getNumSamples();
    ASSERT_GT (end, tailFrom + rate / 4);
    const double playedTail = Decibels (Rms (played, tailFrom, end));
    const double playedShare = HighShare (played, playFrom, end, rate);
    ASSERT_GT (playedTail, -60.0) << "the room rings on after the groove";

    Render (nullptr, {}, { "0 import-project " + file }, "other");
    const auto loaded = Render (nullptr, { "--project", "Room" }, {}, "other");
    EXPECT_NEAR (Decibels (Rms (loaded, playFrom, end)), Decibels (Rms (played, playFrom, end)), 1.0);
    EXPECT_NEAR (Decibels (Rms (loaded, tailFrom, end)), playedTail, tailSpreadDb) << "the room is the project's";
    EXPECT_NEAR (HighShare (loaded, playFrom, end, rate), playedShare, 0.25 * playedShare) << "the crusher is the project's";

    // A fresh library's own default project has neither.
    const auto fresh = Render (nullptr, {}, {}, "fresh");
    EXPECT_LT (Decibels (Rms (fresh, tailFrom, end)), playedTail - 20.0);
    EXPECT_GT (HighShare (fresh, playFrom, end, rate), 3.0 * playedShare);
}

TEST_F (VexelGlobalEffectStateTest, AReturnAndAMasterEffectPickedHoldThroughASavedProjectLoadedByName)
{
    // The project is saved under a name of its own at the run's last block
    // (a save as a new project makes it current, and its reload may cut the
    // room's tail short) and loaded by that name in a new instance.
    const Slots picked { K::plateReverb, 0.7, K::bitCrusher, 2 };
    const int lastBlock = (int) (seconds * rate / blockFrames) - 1;
    const auto played = Render (&picked, {}, { std::to_string (lastBlock) + " save-project Room" });
    const int end = played.getNumSamples();
    ASSERT_GT (end, tailFrom + rate / 4);
    const double playedTail = Decibels (Rms (played, tailFrom, end));
    const double playedShare = HighShare (played, playFrom, end, rate);
    ASSERT_GT (playedTail, -60.0) << "the room rings on after the groove";

    const auto loaded = Render (nullptr, { "--project", "Room" });
    EXPECT_NEAR (Decibels (Rms (loaded, playFrom, end)), Decibels (Rms (played, playFrom, end)), 1.0);
    EXPECT_NEAR (Decibels (Rms (loaded, tailFrom, end)), playedTail, tailSpreadDb) << "the room is the project's";
    EXPECT_NEAR (HighShare (loaded, playFrom, end, rate), playedShare, 0.25 * playedShare) << "the crusher is the project's";
}
