// The instrument editors end to end: a sound file loaded into a drum's layer
// heard at its pitch in an offline render, and the instrument edit view in
// vexel-host --gui's window on an X server of the test's own, opened from the
// studio page and driven as a user drives it, measured from its screenshots
// and from what the run played.

#include "EditorWindowFixture.h"
#include "RenderMeasures.h"

#include "platform/uidriver/PngFile.h"
#include "tests/support/SampleTestFiles.h"

#include <gtest/gtest.h>

namespace
{
using platform::PngFile;
using platform::RgbImage;
using vexel_test::Field;
using vexel_test::HostRun;

constexpr int rate = 44100;
constexpr double toneHz = 523.25;

/** The fundamental of what plays over `length` seconds from `from`. */
double PitchAt (const juce::AudioBuffer<float>& played, double from, double length)
{
    return vexel_test::Fundamental (played, (int) (from * rate), (int) (length * rate), rate, 100.0, 2000.0);
}

class VexelLayerSampleTest : public vexel_test::RtasHostFixture
{
protected:
    HostRun Render (double seconds, const std::vector<std::string>& at)
    {
        std::vector<std::string> args = { "--block-size", "512", "--seconds", std::to_string (seconds), "--output-dir", "out",
                                          "--quiet-controls" };
        vexel_test::AppendScript (args, at);
        return Host (args, VEXEL_HOST_PATH, "VEXEL_DIALOGS=dismiss");
    }
};
} // namespace

TEST_F (VexelLayerSampleTest, ASampleLoadedIntoALayerOfflineIsHeardAtItsPitchFromTheNextPadOn)
{
    // The start project's first drum, then a tone loaded into its first layer
    // and the pad struck eight blocks later and twice more: every strike plays
    // the tone at its own pitch, the first too (the render waits for the
    // plug-in to send the new instrument to its engine, and for the file's
    // first block as it waits for the blocks its streams read ahead).
    const auto tone = vexel_test::WriteSineWav (folder / "tone.wav", rate, toneHz, 1.0);
    const double strikes[] = { 0.37, 1.1, 1.9 };
    std::vector<std::string> at = { "0.05s pad 1 120", "0.28s load-layer-sample 1 1 " + tone.string() };
    for (const double t : strikes)
        at.push_back (std::to_string (t) + "s pad 1 120");
    const auto run = Render (2.6, at);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (Field (run.Line ("load-layer-sample slot=1"), "result"), "1") << run.out;
    const auto played = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (played.getNumSamples(), (int) (2.5 * rate));

    const double before = PitchAt (played, 0.07, 0.15);
    EXPECT_GT (std::abs (before - toneHz), 0.1 * toneHz) << "the drum before the load is not the tone: " << before;
    for (const double t : strikes)
    {
        SCOPED_TRACE (t);
        const int from = (int) ((t + 0.02) * rate), length = (int) (0.3 * rate);
        EXPECT_GT (played.getRMSLevel (0, from, length), 0.01) << "the strike is heard";
        EXPECT_NEAR (PitchAt (played, t + 0.02, 0.3), toneHz, 0.03 * toneHz);
    }
}

namespace
{
/** The toolbar's third screen key, which slides the content to the upper screen (for a second). */
const std::string showUpperScreen = "0.5s click 480 15";
/** The second drum strip's select key, and the edit view's filter cutoff knob, once the upper screen shows. */
constexpr int secondSelectX = 245, secondSelectY = 381;
constexpr int cutoffX = 597, cutoffY = 314;

class VexelInstrumentWindowTest : public vexel_test::EditorWindowFixture
{
protected:
    /** vexel-host --gui on the plug-in with the upper screen shown, a script line per `at`. */
    HostRun Gui (std::vector<std::string> args, std::vector<std::string> at)
    {
        at.insert (at.begin(), showUpperScreen);
        args.push_back ("--quiet-controls");
        return GuiRun (std::move (args), at);
    }

};
} // namespace

TEST_F (VexelInstrumentWindowTest, TheFilterCutoffKnobOfADrumChosenOnTheStudioPageIsHeard)
{
    // The second drum chosen by its strip's select key; its cutoff knob
    // dragged down 150 pixels (0.6 of its range, from its top) in the edit view: its
    // strikes after the drag keep less of their energy above 2 kHz than those
    // before, and the strikes of one setting sound alike.
    const double before[] = { 3.0, 3.5 }, after[] = { 5.0, 5.5 };
    std::vector<std::string> at = { "2s click " + std::to_string (secondSelectX) + " " + std::to_string (secondSelectY),
                                    "2.5s screenshot chosen.png",
                                    "4s drag " + std::to_string (cutoffX) + " " + std::to_string (cutoffY) + " " + std::to_string (cutoffX) + " "
                                        + std::to_string (cutoffY + 150),
                                    "4.5s screenshot turned.png" };
    for (const auto* times : { &before, &after })
        for (const double t : *times)
            at.push_back (std::to_string (t) + "s pad 2 120");
    const auto run = Gui ({ "--seconds", "6.2", "--output-dir", "out" }, at);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto played = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (played.getNumSamples(), (int) (6.0 * rate));
    const auto share = [&] (double t) {
        const int from = (int) (t * rate);
        return vexel_test::EnergyShareAbove (played, 2000.0, from, from + (int) (0.3 * rate), rate);
    };
    for (const double t : before)
        EXPECT_GT (played.getRMSLevel (0, (int) (t * rate), (int) (0.3 * rate)), 0.005) << t << ": the strike is heard";
    const double open = share (before[0]), closed = share (after[0]);
    EXPECT_NEAR (share (before[1]), open, 0.2 * open + 1e-4);
    EXPECT_LT (closed, 0.6 * open) << "above 2 kHz: " << open << " before the drag, " << closed << " after";
    EXPECT_GT (played.getRMSLevel (0, (int) (after[0] * rate), (int) (0.3 * rate)), 0.001) << "still heard";

    // The knob's arc moved: the edit view shows it.
    const auto chosen = Picture ("chosen.png"), turned = Picture ("turned.png");
    int changed = 0;
    for (int y = cutoffY - 14; y < cutoffY + 14; ++y)
        for (int x = cutoffX - 14; x < cutoffX + 14; ++x)
            changed += chosen.At (x, y) == turned.At (x, y) ? 0 : 1;
    EXPECT_GT (changed, 20);
}

TEST_F (VexelInstrumentWindowTest, ASampleLoadedIntoTheShownDrumsLayerIsHeardAtItsPitch)
{
    // The second drum chosen on the studio page, a tone loaded into its first
    // layer while its edit view shows: the drum's next strike plays the tone.
    const auto tone = vexel_test::WriteSineWav (folder / "tone.wav", rate, toneHz, 1.0);
    const auto run = Gui ({ "--seconds", "5", "--output-dir", "out" },
                         { "2s click " + std::to_string (secondSelectX) + " " + std::to_string (secondSelectY),
                           "2.6s load-layer-sample 2 1 " + tone.string(), "4s pad 2 120" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (Field (run.Line ("load-layer-sample slot=1"), "result"), "1") << run.out;
    const auto played = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (played.getNumSamples(), (int) (4.8 * rate));
    EXPECT_LT (played.getRMSLevel (0, (int) (3.0 * rate), (int) (0.9 * rate)), 0.001) << "nothing plays before the strike";
    EXPECT_GT (played.getRMSLevel (0, (int) (4.05 * rate), (int) (0.3 * rate)), 0.01) << "the strike is heard";
    EXPECT_NEAR (PitchAt (played, 4.05, 0.3), toneHz, 0.03 * toneHz);
}
