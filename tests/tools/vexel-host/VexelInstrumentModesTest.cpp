// The instrument edit view of a factory drum in its three generators, each
// reached as a user reaches it in vexel-host --gui's window: the studio page's
// select key, sound-designer mode typed on the editor ("mulk", then the editor
// opened again) and the generator box of the view; a sound file loaded into a
// layer then shows its waveform. Measured from the window's screenshots.

#include "EditorWindowFixture.h"

#include "tests/support/SampleTestFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using platform::RgbImage;
using vexel_test::Field;
using vexel_test::HostRun;

/** The toolbar's third screen key (the upper screen) and the second drum strip's select key. */
const std::string showUpperScreen = "click 480 15";
const std::string selectSecondDrum = "click 245 381";
/** The view's generator box, shown in sound-designer mode. */
const std::string generatorBox = "click 535 555";

/** The window's places of the view's middle: its generator's own area (the
    oscillator, the physical model or the selected layer's waveform), and the
    strip of it where a caption of the sample drum's screen once lay. */
struct Area
{
    int x0, y0, x1, y1;
};
constexpr Area middle { 285, 432, 560, 540 };
constexpr Area formerCaption { 280, 498, 340, 515 };

int Count (const RgbImage& image, Area area, const std::function<bool (const RgbImage::Pixel&)>& wanted)
{
    int n = 0;
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x)
            n += wanted (image.At (x, y)) ? 1 : 0;
    return n;
}

/** The warm hue of the traces, waveforms and lit keys, over the screen's blues and greys. */
bool Orange (const RgbImage::Pixel& p) { return p.red > 80 && p.red >= p.green + 25 && p.red >= p.blue + 50; }
bool Bright (const RgbImage::Pixel& p) { return p.red + p.green + p.blue > 3 * 140; }

class VexelInstrumentModesTest : public vexel_test::EditorWindowFixture
{
protected:
    /** The script's lines timed from `t` on, half a second apart unless a line says its own time. */
    static std::vector<std::string> SoundDesignerEditor()
    {
        // A click on the editor's foot gives it the keys; the mode holds from the next editor on.
        return { "0.2s click 450 690", "0.3s key m", "0.4s key u", "0.5s key l", "0.6s key k", "1s close-view", "1.2s open-view",
                 "1.7s " + showUpperScreen };
    }
};
} // namespace

TEST_F (VexelInstrumentModesTest, AFactoryDrumShownAsAnalogThenPhysicalModelThenSampleDrum)
{
    const auto tone = vexel_test::WriteSineWav (folder / "tone.wav", 44100, 523.25, 1.0);
    auto at = SoundDesignerEditor();
    const std::vector<std::string> steps = {
        "3s " + selectSecondDrum, "4.5s screenshot analog.png",
        // The generator box's list: the next item down is the physical model, then the sample.
        "5s " + generatorBox, "5.5s key Down", "5.7s key Return", "6.5s screenshot physical.png",
        "7s " + generatorBox, "7.5s key Down", "7.7s key Return", "8.5s screenshot sample.png",
        "9s load-layer-sample 2 1 " + tone.string(), "10s screenshot loaded.png",
    };
    at.insert (at.end(), steps.begin(), steps.end());
    const auto run = GuiRun ({ "--seconds", "10.5", "--quiet-controls" }, at);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (Field (run.Line ("load-layer-sample slot=1"), "result"), "1") << run.out;

    const auto analog = Picture ("analog.png"), physical = Picture ("physical.png"), sample = Picture ("sample.png"),
               loaded = Picture ("loaded.png");
    // Analog: the oscillator's orange trace; physical model: its controls' texts
    // over a blue grid; sample drum: an empty layer, nothing orange or bright
    // where a caption lay; loaded: the layer's waveform, bars of orange.
    const int analogTrace = Count (analog, middle, Orange), physicalTrace = Count (physical, middle, Orange);
    EXPECT_GT (analogTrace, 150) << "the oscillator's trace";
    EXPECT_LT (physicalTrace, analogTrace / 4) << "no oscillator over the physical model";
    EXPECT_GT (Count (physical, middle, Bright), 3 * Count (analog, middle, Bright) + 50) << "the physical model's texts";
    EXPECT_LT (Count (sample, middle, Orange), 40) << "an empty layer";
    EXPECT_LE (Count (sample, formerCaption, Bright), 2) << "no caption under the layer";
    EXPECT_LE (Count (sample, formerCaption, Orange), 2) << "no caption under the layer";
    EXPECT_GT (Count (loaded, middle, Orange), 4 * analogTrace) << "the loaded sound's waveform";
}

TEST_F (VexelInstrumentModesTest, ASampleLoadedByTheScriptIntoAnAnalogDrumShowsItsLayers)
{
    // Without sound-designer mode: the command makes the drum a sample drum as
    // a file dropped on its layer does, so the edit view shows the layers.
    const auto tone = vexel_test::WriteSineWav (folder / "tone.wav", 44100, 523.25, 1.0);
    const auto run = GuiRun ({ "--seconds", "4.5", "--quiet-controls" },
                             { "0.5s " + showUpperScreen, "2s " + selectSecondDrum, "2.5s screenshot analog.png",
                               "3s load-layer-sample 2 1 " + tone.string(), "4s screenshot loaded.png" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (Field (run.Line ("load-layer-sample slot=1"), "result"), "1") << run.out;
    const auto analog = Picture ("analog.png"), loaded = Picture ("loaded.png");
    const int trace = Count (analog, middle, Orange), waveform = Count (loaded, middle, Orange);
    EXPECT_GT (waveform, 4 * trace) << "the waveform (" << waveform << ") in place of the oscillator (" << trace << ")";
    // The first layer's key lit.
    EXPECT_TRUE (Orange (loaded.At (345, 412))) << (int) loaded.At (345, 412).red << " " << (int) loaded.At (345, 412).green;
}
