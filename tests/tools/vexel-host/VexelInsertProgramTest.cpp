// vexel-host on the plug-in: an insert effect picked and turned by host
// writes is part of its track's program. Written at the very start, while
// the instance's first project send is still to come, it holds through that
// send and is heard; a state saved then and loaded into a new instance plays
// it again with its knobs; and a knob the host turns later changes the sound
// and is saved with the program.

#include "RtasHostFixture.h"
#include "RenderMeasures.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using vexel_test::KnobValue;
using vexel_test::HighShare;
namespace V = NORVELL_VEXEL;
namespace K = V::ModuleKinds;
namespace P = V::ParameterIds;

constexpr int rate = 44100;
constexpr int blockFrames = 512;
/** The kick is hit twice: a slot's mix moves to wet once its track has sounded, so the second hit is measured. */
constexpr int firstHit = 200;
constexpr int secondHit = 280;
constexpr double seconds = 4.0;
constexpr int measureFrom = secondHit * blockFrames;
constexpr int measureTo = measureFrom + rate / 4;
/** The crusher's knobs on track 1's first insert: bit depth (words 0 to 15) and downsampling (0 to 9). */
constexpr int bitDepthKnob = P::insertEffect1Knob;
constexpr int downsampleKnob = P::insertEffect1Knob + 1;
/** A host control's index is its parameter id plus 2. */
constexpr int controlOffset = 2;

double Rms (const juce::AudioBuffer<float>& b, int from, int to)
{
    return b.getNumSamples() >= to ? b.getRMSLevel (0, from, to - from) : 0.0;
}

class VexelInsertProgramTest : public vexel_test::GrooveHostFixture
{
protected:
    /** Track 1's kick hit twice, after `lines`; the main pair of the run. No settling first: block 0 comes
        before the instance's first project send. */
    juce::AudioBuffer<float> Run (std::vector<std::string> lines, const std::vector<std::string>& extra = {})
    {
        // Offline blocks run faster than the message thread sends: pumps in between let the
        // first send (or the state's) end before the hits, however busy the machine.
        for (int block = 1; block < firstHit; block += 10)
            lines.push_back (std::to_string (block) + " pump 100");
        lines.push_back (std::to_string (firstHit) + " pad 1 120");
        lines.push_back (std::to_string (secondHit) + " pad 1 120");
        std::vector<std::string> args = { "--no-settle", "--block-size", std::to_string (blockFrames), "--seconds",
                                          std::to_string (seconds), "--output-dir", "out", "--quiet-controls" };
        args.insert (args.end(), extra.begin(), extra.end());
        vexel_test::AppendScript (args, lines);
        std::filesystem::remove_all (folder / "out");
        const auto run = Host (args);
        EXPECT_EQ (run.exitCode, 0) << run.err;
        for (const auto& line : run.Lines ("parameter "))
            EXPECT_EQ (vexel_test::Field (line, "result"), "1") << line;
        return ReadWav ("out/slot1-main.wav");
    }

    /** Track 1's first insert becomes the bit crusher at `bits` bit-depth word, downsampling fully, at block 0. */
    static std::vector<std::string> Crusher (int bits)
    {
        return { "0 parameter " + std::to_string (P::insertEffect1Kind) + " " + std::to_string (K::bitCrusher - K::bypass),
                 "0 parameter " + std::to_string (bitDepthKnob) + " " + KnobValue (bits, 15),
                 "0 parameter " + std::to_string (downsampleKnob) + " " + KnobValue (9, 9) };
    }
};
} // namespace

TEST_F (VexelInsertProgramTest, AnInsertPickedAtTheStartHoldsThroughTheFirstSendAndAStateReloadedInANewInstance)
{
    const auto dry = Run ({});
    ASSERT_GT (Rms (dry, measureFrom, measureTo), 0.01) << "the kick plays";
    const double dryShare = HighShare (dry, measureFrom, measureTo, rate);

    const auto crushed = Run (Crusher (2), { "--save-state", "state.bin" });
    const double crushedShare = HighShare (crushed, measureFrom, measureTo, rate);
    EXPECT_GT (crushedShare, 3.0 * dryShare) << "two bits and the lowest rate fill the top";

    // A new instance plays the state's program: the insert, its kind and its knobs.
    const auto restored = Run ({}, { "--load-state", "state.bin" });
    EXPECT_NEAR (HighShare (restored, measureFrom, measureTo, rate), crushedShare, 0.1 * crushedShare);
    EXPECT_NEAR (Rms (restored, measureFrom, measureTo), Rms (crushed, measureFrom, measureTo),
                 0.05 * Rms (crushed, measureFrom, measureTo));

    // The knobs are the state's, not the kind's defaults: at full depth the crusher is far cleaner.
    const auto clean = Run (Crusher (15));
    EXPECT_LT (HighShare (clean, measureFrom, measureTo, rate), 0.5 * crushedShare);
}

TEST_F (VexelInsertProgramTest, AnInsertKnobTheHostTurnsChangesTheSound)
{
    // The crusher at full depth, then (or not) its depth knob turned down by the host's control,
    // from either of the host's threads, once the first send is over.
    const auto untouched = Run (Crusher (15));
    const double untouchedShare = HighShare (untouched, measureFrom, measureTo, rate);
    for (const char* thread : { "main", "audio" })
    {
        SCOPED_TRACE (thread);
        auto lines = Crusher (15);
        lines.push_back (std::to_string (firstHit - 10) + " control " + std::to_string (bitDepthKnob + controlOffset) + " "
                         + KnobValue (2, 15) + " " + thread);
        const auto turned = Run (lines, { "--save-state", "turned.bin" });
        const double turnedShare = HighShare (turned, measureFrom, measureTo, rate);
        EXPECT_GT (turnedShare, 3.0 * untouchedShare);
        // The turned knob is the program's: a new instance of the state plays it.
        const auto restored = Run ({}, { "--load-state", "turned.bin" });
        EXPECT_NEAR (HighShare (restored, measureFrom, measureTo, rate), turnedShare, 0.1 * turnedShare);
    }
}

TEST_F (VexelInsertProgramTest, ATrackFilterTheHostClosesOnTheAudioThreadIsHeardAndSavedWithTheProgram)
{
    // Track 1's filter cutoff closed by the host's automation (the audio thread) before the
    // hits: the kick loses its level as it does from the message thread, and a new instance
    // of the state saved then plays it closed.
    const double open = Rms (Run ({}), measureFrom, measureTo);
    const std::string control = std::to_string (firstHit - 10) + " control " + std::to_string (P::trackFilterCutoff + controlOffset) + " 0.05 ";
    const double fromAudio = Rms (Run ({ control + "audio" }, { "--save-state", "closed.bin" }), measureFrom, measureTo);
    const double fromMain = Rms (Run ({ control + "main" }), measureFrom, measureTo);
    EXPECT_LT (fromAudio, 0.5 * open);
    EXPECT_NEAR (fromAudio, fromMain, 0.05 * fromMain);
    const double restored = Rms (Run ({}, { "--load-state", "closed.bin" }), measureFrom, measureTo);
    EXPECT_NEAR (restored, fromAudio, 0.05 * fromAudio) << "the program's filter record carries the cutoff";
}
