// The cover flow in a real window of the test display, drawn by OpenGL
// (Mesa under Xvfb): four covers are seen, a click on a cover is picked and
// chosen, the current cover bumps, a double click reports it, textures live
// and die with their covers, and random input leaves it standing.

#include "RecordingCoverFlowListener.h"

#include "VXD/gui/library/coverflow/CoverFlowComponent.h"
#include "VXD/gui/shell/EmbeddedPictures.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

using namespace NORVELL_VEXEL;

namespace
{
// Any two of these differ by at least 190 in some channel, far more than twice the tolerance of
// Near, so a pixel matches at most one of them and its colour tells which cover it belongs to.
const juce::Colour coverColours[] = { juce::Colour (220, 30, 30), juce::Colour (30, 200, 30), juce::Colour (220, 30, 220),
                                      juce::Colour (230, 220, 30) };

// Compares the three channels each on its own and leaves alpha out; a difference equal to the
// tolerance still matches.
bool Near (juce::Colour a, juce::Colour b, int tolerance = 30)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

/** Where a colour shows in a frame: the count of its pixels and the middle of their extent. */
struct Seen
{
    int pixels = 0;
    juce::Rectangle<int> extent;
};

Seen Find (const juce::Image& frame, juce::Colour colour)
{
    Seen seen;
    // The bounds start inside out, so the first match sets all four. Without a match they stay
    // that way and the extent is left empty; with one, both end pixels count, hence the + 1 in the
    // size.
    int left = frame.getWidth(), right = -1, top = frame.getHeight(), bottom = -1;
    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
            if (Near (frame.getPixelAt (x, y), colour))
            {
                ++seen.pixels;
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    if (seen.pixels > 0)
        seen.extent = { left, top, right - left + 1, bottom - top + 1 };
    return seen;
}

// Results made by the GL thread can come later than the call that asks for them, so the tests wait
// for them with PumpUntil. The members are destroyed in reverse order, so the panel never outlives
// the listener it points to or the toolkit.
class CoverFlowWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        // Each GL context leaks in code that is not ours: the toolkit never frees
        // the GLX visual it picks, and Mesa's driver, unloaded before the leak
        // check, its buffers. The normal build runs these tests.
        GTEST_SKIP() << "GL contexts leak in the toolkit and the driver under the leak checker";
#endif
        // Skipping returns from SetUp with the panel still null; GoogleTest then leaves out the
        // test body but still runs TearDown, whose reset does nothing on null.
        if (! vexel_test::PrepareTestDisplay())
            GTEST_SKIP() << "needs a display with GLX (run under xvfb-run)";
        panel = std::make_unique<CoverFlowComponent> (&listener);
        panel->setSize (737, 189);
        panel->addToDesktop (0);
        panel->setVisible (true);
        ASSERT_TRUE (PumpUntil ([&] { return View().IsContextReady() && listener.ready > 0; }, 5000))
            << "no GL context came up on the display";
        // The window's first frame may be drawn before the server shows it.
        Capture();
        // A condition that is never met turns PumpUntil into a plain wait of 50 ms with the
        // message loop running.
        PumpUntil ([] { return false; }, 50);
    }

    void TearDown() override { panel.reset(); }

    CoverFlowContext& View() { return panel->GetContext(); }

    static bool PumpUntil (const std::function<bool()>& done, int timeoutMs)
    {
        // Time is counted in slices of 5 ms, not measured, so the real wait can be longer than
        // timeoutMs. Running the loop rather than sleeping lets posted messages arrive; the check
        // after the loop catches what the final slice brought.
        for (int waited = 0; waited < timeoutMs; waited += 5)
        {
            if (done())
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        return done();
    }

    void AddFourCovers()
    {
        for (int i = 0; i < 4; ++i)
            View().AddCover ("Author " + juce::String (i), "Project " + juce::String (i), vexel_test::TestPicture (128, 128, coverColours[i]));
    }

    juce::Image Capture()
    {
        std::optional<juce::Image> frame;
        View().CaptureFrame ([&] (const juce::Image& image) { frame = image; });
        // ASSERT cannot be used in a function that returns a value, so a timeout is noted as a
        // failure and an invalid image goes back to the caller.
        EXPECT_TRUE (PumpUntil ([&] { return frame.has_value(); }, 3000)) << "no frame was drawn";
        return frame.value_or (juce::Image());
    }

    bool Settle() { return PumpUntil ([&] { return View().IsAtRest(); }, 5000); }

    void Press (juce::Point<int> at)
    {
        // The handlers are called directly, without the window system. The pick is answered later,
        // so a caller must pump before looking at the listener.
        vexel_test::MouseEvents mouse (View());
        View().mouseDown (mouse.Press ((float) at.x, (float) at.y));
        View().mouseUp (mouse.Release ((float) at.x, (float) at.y));
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingCoverFlowListener listener;
    std::unique_ptr<CoverFlowComponent> panel;
};
} // namespace

TEST_F (CoverFlowWindowTest, FourCoversAreDrawnTheCurrentOneInFrontOverTheRenderedBackground)
{
    EXPECT_EQ (panel->GetRenderedBackground().getWidth(), 1024);
    EXPECT_EQ (panel->GetRenderedBackground().getHeight(), 256);
    const juce::Image empty = Capture();
    ASSERT_TRUE (empty.isValid());
    EXPECT_EQ (empty.getWidth(), 607);
    EXPECT_EQ (Find (empty, coverColours[0]).pixels, 0);
    // The background texture, not black, fills an empty flow.
    const juce::Colour corner = empty.getPixelAt (300, 20);
    EXPECT_GT (corner.getRed() + corner.getGreen() + corner.getBlue(), 15) << corner.toString();

    AddFourCovers();
    // Textures are made on the GL thread after the covers are added; a frame taken earlier could
    // lack some of them.
    ASSERT_TRUE (PumpUntil ([&] { return View().GetLiveTextureCount() == 4; }, 3000));
    const juce::Image frame = Capture();
    Seen seen[4];
    for (int i = 0; i < 4; ++i)
    {
        seen[i] = Find (frame, coverColours[i]);
        // A cover standing aside is turned by about 80 degrees and shows as a thin strip, hence
        // the low bound.
        EXPECT_GT (seen[i].pixels, 40) << "cover " << i;
    }
    // The current cover faces the viewer: the largest, with the others standing to its right.
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_GT (seen[0].pixels, seen[i].pixels * 3) << i;
        EXPECT_GT (seen[i].extent.getCentreX(), seen[0].extent.getRight()) << i;
    }
    EXPECT_LT (seen[1].extent.getCentreX(), seen[2].extent.getCentreX());
    EXPECT_LT (seen[2].extent.getCentreX(), seen[3].extent.getCentreX());
}

TEST_F (CoverFlowWindowTest, ClickingACoverChoosesItAndTheRowMovesItToTheFront)
{
    AddFourCovers();
    // With cover 0 as the loaded project, choosing cover 1 must end with load shown and edit
    // hidden.
    panel->SetCurrentProjectIndex (0);
    ASSERT_TRUE (PumpUntil ([&] { return View().GetLiveTextureCount() == 4; }, 3000));
    const Seen second = Find (Capture(), coverColours[1]);
    ASSERT_GT (second.pixels, 0);

    Press (second.extent.getCentre());
    ASSERT_TRUE (PumpUntil ([&] { return ! listener.chosen.empty(); }, 3000)) << "the click picked no cover";
    ASSERT_EQ (listener.chosen.size(), 1u);
    EXPECT_EQ (listener.chosen[0], std::make_pair (1, false));
    EXPECT_EQ (View().GetCurrentIndex(), 1);
    EXPECT_EQ (panel->GetProjectText(), "Project 1");
    EXPECT_EQ (panel->GetAuthorText(), "Author 1");
    EXPECT_TRUE (panel->GetLoadButton().isVisible());
    EXPECT_FALSE (panel->GetEditButton().isVisible());

    // The position eases after the index has changed, so it is read only at rest, where it has
    // snapped to exactly 1.
    ASSERT_TRUE (Settle());
    EXPECT_EQ (View().GetPosition(), 1.0f);
    const juce::Image moved = Capture();
    const Seen front = Find (moved, coverColours[1]);
    const Seen first = Find (moved, coverColours[0]);
    EXPECT_GT (front.pixels, first.pixels * 3) << "cover 1 now faces the viewer";
    EXPECT_LT (first.extent.getCentreX(), front.extent.getX()) << "cover 0 stands to its left";
}

TEST_F (CoverFlowWindowTest, TheCurrentCoverBumpsWhenClickedAndADoubleClickChoosesIt)
{
    AddFourCovers();
    ASSERT_TRUE (PumpUntil ([&] { return View().GetLiveTextureCount() == 4; }, 3000));
    const Seen front = Find (Capture(), coverColours[0]);
    ASSERT_GT (front.pixels, 0);

    Press (front.extent.getCentre());
    // The bump is awaited before Settle: straight after the press the view may still be at rest,
    // and Settle would return before the bump had begun.
    ASSERT_TRUE (PumpUntil ([&] { return View().GetBump() > 0; }, 3000)) << "no bump";
    EXPECT_TRUE (listener.chosen.empty()) << "clicking the current cover reports nothing";
    ASSERT_TRUE (Settle()) << "the bump ends";

    vexel_test::MouseEvents mouse (View());
    const auto at = front.extent.getCentre().toFloat();
    View().mouseDown (mouse.Press (at.x, at.y));
    // JUCE sends a double click after the second press has already gone to mouseDown, so both
    // calls are made here.
    View().mouseDoubleClick (mouse.Press (at.x, at.y));
    ASSERT_TRUE (PumpUntil ([&] { return ! listener.chosen.empty(); }, 3000));
    EXPECT_EQ (listener.chosen.back(), std::make_pair (0, true));
    EXPECT_EQ (View().GetCurrentIndex(), 0);
}

TEST_F (CoverFlowWindowTest, AClickOnTheEmptyStagePicksNothing)
{
    AddFourCovers();
    ASSERT_TRUE (PumpUntil ([&] { return View().GetLiveTextureCount() == 4; }, 3000));
    Press ({ 3, 3 });
    // Nothing is expected, so there is no condition to wait for; 200 ms give a wrong pick the time
    // to arrive.
    PumpUntil ([] { return false; }, 200);
    EXPECT_TRUE (listener.chosen.empty());
    EXPECT_EQ (View().GetCurrentIndex(), 0);
    EXPECT_EQ (View().GetBump(), 0);
}

TEST_F (CoverFlowWindowTest, ClearedCoversGiveTheirTexturesBackToTheContext)
{
    AddFourCovers();
    ASSERT_TRUE (PumpUntil ([&] { return View().GetLiveTextureCount() == 4; }, 3000)) << "textures made on the GL thread";
    panel->ClearCovers();
    // Textures can be deleted only with their context active, so the count may drop some time
    // after the clearing rather than at once.
    ASSERT_TRUE (PumpUntil ([&] { return View().GetLiveTextureCount() == 0; }, 3000)) << View().GetLiveTextureCount() << " textures left";
    AddFourCovers();
    ASSERT_TRUE (PumpUntil ([&] { return View().GetLiveTextureCount() == 4; }, 3000));
    // Hiding clears too; showing again takes new covers.
    panel->setVisible (false);
    ASSERT_TRUE (PumpUntil ([&] { return View().GetLiveTextureCount() == 0; }, 3000));
}

TEST_F (CoverFlowWindowTest, RandomClicksSelectionsAndCoverChangesLeaveItConsistent)
{
    // The fixed seed gives the same sequence of choices on each run with the same standard
    // library, so a failure can be followed up.
    std::mt19937 random (43);
    auto pick = [&] (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); };
    vexel_test::MouseEvents mouse (View());
    size_t reported = 0;
    double animationMs = 0.0;
    for (int step = 0; step < 3000; ++step)
    {
        // Of the ten values, 4 and 5 both click, and 8 and 9 fall to the default, which runs the
        // message loop. The answer to a click can thus arrive after later steps have changed the
        // list.
        switch (pick (0, 9))
        {
            case 0:
                if (View().GetCoverCount() < 40)
                    View().AddCover ("A", "P" + juce::String (step), vexel_test::TestPicture (pick (1, 96), pick (1, 96), coverColours[pick (0, 3)]));
                break;
            case 1:
                // One in 21 of these clears, or about one step in 210, so the list has time to
                // grow in between.
                if (pick (0, 20) == 0)
                    panel->ClearCovers();
                break;
            // The list holds at most 40 covers, so -5 to 50 also asks for indices beyond both
            // ends.
            case 2: panel->SelectCover (pick (-5, 50)); break;
            case 3: panel->SetCurrentProjectIndex (pick (-1, 45)); break;
            case 4:
            case 5:
            {
                const float x = (float) pick (-10, 620), y = (float) pick (-10, 195);
                View().mouseDown (mouse.Press (x, y));
                if (pick (0, 3) == 0)
                    View().mouseDoubleClick (mouse.Press (x, y));
                break;
            }
            case 6:
                if (pick (0, 50) == 0)
                {
                    panel->setVisible (false);
                    panel->setVisible (true);
                }
                break;
            case 7:
                animationMs += pick (1, 30); // a clock of the test's own
                View().StepAnimation (animationMs);
                break;
            default: juce::MessageManager::getInstance()->runDispatchLoopUntil (1); break;
        }
        // A cover chosen is one of the covers there are: a pick answered after the list changed is dropped.
        for (; reported < listener.chosen.size(); ++reported)
        {
            // Each choice is checked once, in the step that delivered it, before a later step can
            // change the list.
            ASSERT_GE (listener.chosen[reported].first, 0);
            ASSERT_LT (listener.chosen[reported].first, View().GetCoverCount());
        }
        ASSERT_GE (View().GetCurrentIndex(), 0);
    }
    PumpUntil ([] { return false; }, 100);
}

TEST_F (CoverFlowWindowTest, ThePanelMayGoWhileAClickIsBeingPicked)
{
    AddFourCovers();
    ASSERT_TRUE (PumpUntil ([&] { return View().GetLiveTextureCount() == 4; }, 3000));
    for (int round = 0; round < 5; ++round)
    {
        Press ({ 300, 90 });
        vexel_test::MouseEvents mouse (View());
        View().mouseDoubleClick (mouse.Press (300.0f, 90.0f));
        // The panel goes straight after the clicks, without running the loop in between, so their
        // picks can still be outstanding. The wait that follows gives a late answer its chance to
        // reach the listener, which outlives the panel.
        panel.reset();
        PumpUntil ([] { return false; }, 30);
        EXPECT_TRUE (listener.chosen.empty()) << "a pick answered after the panel went reaches nobody";
        panel = std::make_unique<CoverFlowComponent> (&listener);
        panel->setSize (737, 189);
        panel->addToDesktop (0);
        panel->setVisible (true);
        // The listener's ready count is already above zero from the first panel, so only the
        // context is awaited.
        ASSERT_TRUE (PumpUntil ([&] { return View().IsContextReady(); }, 5000));
        AddFourCovers();
        ASSERT_TRUE (PumpUntil ([&] { return View().GetLiveTextureCount() == 4; }, 3000));
    }
}

TEST_F (CoverFlowWindowTest, TheBackgroundIsTheArtRightOfTheInformationAreaStretchedOverTheTexture)
{
    const juce::Image art = EmbeddedPictures::Load (vexel_resources::LoosePicture::coverFlowBackground);
    ASSERT_TRUE (art.isValid());
    ASSERT_EQ (art.getWidth(), 737);
    const juce::Image& texture = panel->GetRenderedBackground();
    ASSERT_TRUE (texture.isValid());
    // Texture x maps onto art x = 130 + x * 607 / 1024; compare away from the art's sharp lines.
    for (const auto [x, y] : { std::pair { 10, 40 }, std::pair { 500, 100 }, std::pair { 1000, 200 }, std::pair { 300, 250 } })
    {
        const juce::Colour drawn = texture.getPixelAt (x, y);
        // Multiplying before dividing keeps the fraction until the end: texture (500, 100) gives
        // 500 * 607 / 1024 = 296, so art x is 426, and 100 * 185 / 256 = 72 for y.
        const juce::Colour source = art.getPixelAt (130 + x * 607 / 1024, y * 185 / 256);
        EXPECT_TRUE (Near (drawn, source, 24)) << x << "," << y << ": " << drawn.toString() << " vs " << source.toString();
    }
}
