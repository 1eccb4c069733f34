/*
 * Tests the about box from its text and scroll arithmetic up to the live panel. The pure functions
 * are checked with fixed numbers first; the panel tests then feed parameter values through a
 * recording interface and replace the credits' clock, so that time moves only when the test says
 * so. Showing the panel starts the credits, and a click on them hides both.
 */
#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"

#include "VXD/gui/about/AboutText.h"
#include "VXD/gui/about/VXDAboutPanel.h"
#include "VXD/gui/about/VersionStrings.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
namespace P = ParameterIds;
} // namespace

TEST (AboutTextTest, TheVersionLinesNameTheControllerOnlyWhenOneIsConnected)
{
    AboutText::Controller none;
    // States 0 and 2 leave the controller line out, 1 and 3 bring it in, as this test and the
    // panel test below show between them.
    none.state = 2;
    const juce::String plain = AboutText::Information (none);
    EXPECT_TRUE (plain.startsWith ("Vexel 1.7.1\nBuild 187 (rev: 7d9a7a7) 32 bit\nBuild date: "));
    EXPECT_FALSE (plain.contains ("Controller Version"));
    EXPECT_TRUE (plain.endsWith ("\n"));

    AboutText::Controller connected;
    connected.state = 3;
    // Each part loses its fraction and is then cut to its low byte: 2.9 becomes 2, and 258 - 256 =
    // 2.
    connected.firmware = { 1.0f, 258.0f, 2.9f, 0.0f };
    EXPECT_TRUE (AboutText::Information (connected).contains ("\nController Version: 1.2.2.0\n")) << "258 shows as its low byte, 2";
    EXPECT_EQ (GetVersionString(), "1.7.1");
    EXPECT_EQ (GetBuildNumberString(), "187");
    EXPECT_EQ (GetRevisionString(), "7d9a7a7");
}

TEST (AboutTextTest, TheCreditsScrollTenPixelsASecondAndWrapAtTheirEnd)
{
    // 20 seconds at 10 pixels each make 200, on top of the height of 232 and a lead of 10 that is
    // there even at time 0.
    EXPECT_EQ (AboutText::ScrollOffset (232, 20000, 100000), 232 + 210);
    EXPECT_EQ (AboutText::ScrollOffset (232, 0, 100000), 232 + 10);
    // 442 lies past the limit of 400, so the offset wraps to 42.
    EXPECT_EQ (AboutText::ScrollOffset (232, 20000, 400), (232 + 210) % 400);
    // One call takes off 0.025, so 39 calls leave 1 - 0.975 = 0.025. The tolerance absorbs the
    // rounding that adds up on the way.
    float pulse = 1.0f;
    for (int i = 0; i < 39; ++i)
        pulse = AboutText::NextPulse (pulse);
    EXPECT_NEAR (pulse, 0.025f, 1e-4f);
    EXPECT_FLOAT_EQ (AboutText::NextPulse (0.02f), 1.0f) << "back to 1 at 0 or below";
}

TEST (VXDAboutPanelTest, ShowingStartsTheCreditsAndAClickOnThemHidesTheBox)
{
    // Declared first and so destroyed last, because JUCE components need the toolkit for their
    // whole lifetime.
    juce::ScopedJuceInitialiser_GUI toolkit;
    RecordingGuiInterface gui;
    gui.values[P::controllerState] = 1.0f;
    gui.values[P::controllerFirmwareVersion + 1] = 258.0f;
    VXDAboutPanel about (&gui);
    EXPECT_EQ (about.getBounds(), juce::Rectangle<int> (0, 0, 542, 360));
    EXPECT_EQ (about.GetScrollingText().getBounds(), juce::Rectangle<int> (0, 80, 500, 232));
    EXPECT_TRUE (about.GetInformationText().contains ("Controller Version: 0.2.0.0"));
    gui.Echo (P::controllerState, 0.0f);
    EXPECT_FALSE (about.GetInformationText().contains ("Controller Version"));

    int64_t now = 1000;
    CScrollableText& credits = about.GetScrollingText();
    // The clock has to be in place before the box is shown: the start time is taken then, and the
    // offset checked below counts 20000 ms from it.
    credits.SetClock ([&now] { return now; });
    EXPECT_FALSE (credits.isVisible());
    about.setVisible (true);
    EXPECT_TRUE (credits.isVisible()) << "the credits show with the box";
    EXPECT_EQ (credits.GetScrollOffset(), 232);
    now += 20000;
    credits.Tick();
    EXPECT_EQ (credits.GetScrollOffset(), AboutText::ScrollOffset (232, 20000, credits.GetHeightLimit()));
    // Taking a snapshot runs the paint code without a window on screen.
    const juce::Image shot = about.createComponentSnapshot (about.getLocalBounds());
    EXPECT_TRUE (shot.isValid());

    MouseEvents mouse (credits);
    credits.mouseDown (mouse.Press (40, 40));
    EXPECT_FALSE (about.isVisible());
    EXPECT_FALSE (credits.isVisible());
}

TEST (VXDAboutPanelTest, RandomShowsTicksAndEchoesLeaveTheBoxWhole)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    RecordingGuiInterface gui;
    VXDAboutPanel about (&gui);
    int64_t now = 0;
    about.GetScrollingText().SetClock ([&now] { return now; });
    // The fixed seed repeats the same 3000 steps on each run, so a failure can be reproduced.
    juce::Random random (5);
    for (int step = 0; step < 3000; ++step)
    {
        switch (random.nextInt (4))
        {
            case 0: about.setVisible (random.nextBool()); break;
            case 1:
                // The step ranges from -1000 to 98999 ms, so the clock sometimes runs backwards
                // and the offset still must not drop below 0.
                now += random.nextInt (100000) - 1000;
                about.GetScrollingText().Tick();
                break;
            case 2: gui.Echo (P::controllerState + random.nextInt (5), random.nextFloat() * 600.0f - 100.0f); break;
            // Width and height can both come out as 0, which the layout has to survive.
            default: about.setSize (random.nextInt (700), random.nextInt (500)); break;
        }
        ASSERT_GE (about.GetScrollingText().GetScrollOffset(), 0);
    }
}
