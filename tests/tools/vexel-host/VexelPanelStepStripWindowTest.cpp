// The controller panel's step strip in the plug-in's editor end to end:
// vexel-host --gui on an X server of the test's own, the step keys clicked
// through the server as a user clicks them, the engine's answer (its step
// toggles and lights) and what the run played read back.

#include "EditorWindowFixture.h"
#include "PanelPreviewProbes.h"

#include "platform/uidriver/PngFile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using vexel_test::HostRun;

constexpr int rate = 44100;
constexpr int trackMute = 7; // the first track's mute; tracks 2-16 follow
constexpr int controllerModel = 4480;
constexpr uint32_t stepToggleEvent = 10067;

/** The centre of step key `key`'s picture in the editor's window (the panel
    under the toolbar at y 32), per model: the strip's place on the panel, its
    first key 8 pixels in and 14 down, and its pitch. */
struct StepRow
{
    int model, firstX, pitch, y;
    int X (int key) const { return firstX + pitch * key; }
};
constexpr StepRow stepRows[] = { { 0, 80 + 8 + 19, 39, 32 + 28 + 14 + 23 }, { 1, 56 + 8 + 19, 49, 32 + 341 + 14 + 27 } };

struct StepToggle
{
    int step, track, next;
    bool accent;
};

constexpr uint32_t accentToggle = 3;

/** The centre of the sequencer block's accent switch in the window, per model. */
struct AccentKey
{
    int model, x, y;
};
constexpr AccentKey accentKeys[] = { { 0, 360 + 19, 32 + 80 + 42 + 14 }, { 1, 524 + 24, 32 + 259 + 37 + 17 } };

/** The engine's step toggles of the run, in order ("event" lines of 10067). */
std::vector<StepToggle> StepToggles (const HostRun& run)
{
    std::vector<StepToggle> found;
    for (const auto& line : run.Lines ("event "))
    {
        const auto at = line.find ("words=");
        if (at == std::string::npos)
            continue;
        std::vector<uint32_t> words;
        std::stringstream list (line.substr (at + 6));
        for (std::string word; std::getline (list, word, ',');)
            words.push_back ((uint32_t) std::stoul (word));
        if (words.size() >= 4 && words[0] == stepToggleEvent)
            found.push_back ({ (int) (words[2] >> 16 & 0xff), (int) (words[2] >> 24), (int) (words[3] & 0xff), words[1] == accentToggle });
    }
    return found;
}

class VexelPanelStepStripWindowTest : public vexel_test::EditorWindowFixture
{
protected:
    /** Opens the editor on `model`'s panel; returns when it shows. */
    static double OpenOn (int model, std::vector<std::string>& at)
    {
        // The editor opened without looking for the controller, so no popup dims it.
        at = { "0 parameter 3035 0" };
        if (model == 1)
            at.push_back ("0 parameter " + std::to_string (controllerModel) + " 1");
        at.push_back ("0.3s close-view");
        at.push_back ("0.6s open-view");
        return 1.2;
    }
};
} // namespace

TEST_F (VexelPanelStepStripWindowTest, ACentreClickOnKeyIPressesStepIOnBothModels)
{
    for (const StepRow& row : stepRows)
    {
        SCOPED_TRACE ("model " + std::to_string (row.model));
        std::vector<std::string> at;
        const double opened = OpenOn (row.model, at);
        for (int key = 0; key < 16; ++key)
            at.push_back (std::to_string (opened + 0.15 * key) + "s click " + std::to_string (row.X (key)) + " " + std::to_string (row.y));
        const auto run = GuiRun ({ "--seconds", std::to_string (opened + 3.0), "--quiet-controls", "--events" }, at);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        // The engine takes 3764 = i as its step key i and answers with the step it toggled.
        const auto toggles = StepToggles (run);
        ASSERT_EQ (toggles.size(), 16u);
        for (int key = 0; key < 16; ++key)
        {
            EXPECT_EQ (toggles[(size_t) key].step, key) << "key " << key;
            EXPECT_EQ (toggles[(size_t) key].track, 0) << "the selected drum's track";
        }
    }
}

namespace
{
/** The loudest difference of the main pair between two runs over [from, from + length) seconds. */
float DifferenceOver (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, double from, double length)
{
    const int start = std::max (0, (int) (from * rate));
    const int end = std::min ({ (int) ((from + length) * rate), a.getNumSamples(), b.getNumSamples() });
    float most = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = start; i < end; ++i)
            most = std::max (most, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return most;
}
} // namespace

TEST_F (VexelPanelStepStripWindowTest, StepsClickedOnTheStripSoundOnTheirStepsWhenPlayed)
{
    // Only the first track is heard; the same run is made without and with
    // clicks on four of its steps, so what the clicks added is what sounds
    // on those steps and nowhere else.
    const int clicked[] = { 2, 7, 10, 13 };
    constexpr double bpm = 120.0, step = 60.0 / bpm / 4.0;
    for (const StepRow& row : stepRows)
    {
        SCOPED_TRACE ("model " + std::to_string (row.model));
        juce::AudioBuffer<float> plain, edited;
        std::vector<StepToggle> toggles;
        double playAt = 0.0;
        for (const bool clicks : { false, true })
        {
            std::vector<std::string> at;
            const double opened = OpenOn (row.model, at);
            at.push_back ("0 tempo " + std::to_string ((int) bpm));
            // Written once the project is in, as a user mutes tracks.
            for (int t = 1; t < 16; ++t)
                at.push_back (std::to_string (opened + 0.1) + "s parameter " + std::to_string (trackMute + t) + " 1");
            if (clicks)
                for (size_t k = 0; k < std::size (clicked); ++k)
                    at.push_back (std::to_string (opened + 0.3 + 0.2 * (double) k) + "s click " + std::to_string (row.X (clicked[k])) + " "
                                  + std::to_string (row.y));
            playAt = opened + 1.5;
            at.push_back (std::to_string (playAt) + "s play");
            const auto run = GuiRun ({ "--seconds", std::to_string (playAt + 4.5), "--quiet-controls", "--events", "--output-dir",
                                       clicks ? "edited" : "plain" },
                                     at);
            ASSERT_EQ (run.exitCode, 0) << run.err;
            (clicks ? edited : plain) = ReadWav (clicks ? "edited/slot1-main.wav" : "plain/slot1-main.wav");
            if (clicks)
                toggles = StepToggles (run);
        }
        ASSERT_EQ (toggles.size(), std::size (clicked));
        // The play command starts the pattern on its first step at its block; find that block's start in the output.
        const double start = std::floor (playAt * rate / 512.0) * 512.0 / rate;
        // Up to the first clicked step both runs play alike; from each step set by a click on, the runs differ.
        EXPECT_LT (DifferenceOver (edited, plain, start, clicked[0] * step - 0.01), 1e-3f) << "the same before the first clicked step";
        int heard = 0;
        for (size_t k = 0; k < std::size (clicked); ++k)
        {
            EXPECT_EQ (toggles[k].step, clicked[k]);
            if (toggles[k].next == 0)
                continue; // the factory pattern had this step: the click cleared it
            ++heard;
            for (int bar = 0; bar < 2; ++bar)
            {
                const double t = start + (bar * 16 + clicked[k]) * step;
                EXPECT_GT (DifferenceOver (edited, plain, t - 0.005, 0.045), 0.05f)
                    << "an onset on clicked step " << clicked[k] << " of bar " << bar + 1;
            }
        }
        EXPECT_GT (heard, 0) << "at least one click set a step";
    }
}

TEST_F (VexelPanelStepStripWindowTest, TheAccentSwitchOfTheSequencerBlockMakesTheStepKeysSetAccents)
{
    // A step key before and after the accent switch is clicked: the engine sets
    // a trig first, then an accent, as the controller's accent key makes it do.
    for (const AccentKey& key : accentKeys)
    {
        SCOPED_TRACE ("model " + std::to_string (key.model));
        const StepRow& row = stepRows[key.model];
        std::vector<std::string> at;
        const double opened = OpenOn (key.model, at);
        const std::string step5 = std::to_string (row.X (5)) + " " + std::to_string (row.y);
        at.push_back (std::to_string (opened) + "s click " + step5);
        at.push_back (std::to_string (opened + 0.4) + "s click " + std::to_string (key.x) + " " + std::to_string (key.y));
        at.push_back (std::to_string (opened + 0.8) + "s click " + step5);
        const auto run = GuiRun ({ "--seconds", std::to_string (opened + 1.5), "--quiet-controls", "--events" }, at);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        const auto toggles = StepToggles (run);
        ASSERT_EQ (toggles.size(), 2u);
        EXPECT_FALSE (toggles[0].accent);
        EXPECT_TRUE (toggles[1].accent) << "the switch turned accent mode on";
        EXPECT_EQ (toggles[0].step, 5);
        EXPECT_EQ (toggles[1].step, 5);
    }
}

TEST_F (VexelPanelStepStripWindowTest, TheStripAndTheSequencerBlockInTheWindowMatchTheArtsPreview)
{
    // The preview is the controller picture with the keys where the strip and
    // the block put them; the panel draws the picture at (11, 8), under the toolbar.
    const auto run = GuiRun ({ "--seconds", "3", "--quiet-controls" }, vexel_test::PanelShotScript());
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto shot = Picture ("panel.png");
    // Panel positions: the faces of step keys (below their lights, the same lit or not), the
    // page keys, the erase key and the loop switch (all unlit in both), the plate between keys.
    const std::vector<vexel_test::PanelProbe> probes = { { "key 2 face", 80 + 8 + 39 * 1 + 19, 28 + 14 + 32 }, { "key 3 face", 80 + 8 + 39 * 2 + 19, 28 + 14 + 32 },
                   { "key 8 face", 80 + 8 + 39 * 7 + 19, 28 + 14 + 32 }, { "key 16 face", 80 + 8 + 39 * 15 + 19, 28 + 14 + 32 },
                   { "page back", 360 + 19, 80 + 11 + 20 },             { "page forward", 360 + 40 + 19, 80 + 11 + 20 },
                   { "erase", 360 + 40 + 19, 80 + 42 + 20 },            { "loop switch", 360 + 139 + 19, 80 + 35 + 20 } };
    vexel_test::ExpectPanelMatchesPreview (shot, probes, 8);
}
