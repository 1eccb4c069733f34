// The instrument editors end to end: a sound file loaded into a drum's layer
// heard at its pitch in an offline render, and the instrument edit view in
// vexel-host --gui's window on an X server of the test's own, opened from the
// studio page and driven as a user drives it, measured from its screenshots
// and from what the run played.

#include "RtasHostFixture.h"
#include "RenderMeasures.h"

#include "platform/uidriver/PngFile.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/SampleTestFiles.h"

#include <gtest/gtest.h>

namespace
{
using platform::PngFile;
using platform::RgbImage;
using vexel_test::Field;
using vexel_test::HostRun;
using vexel_test::Quote;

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
