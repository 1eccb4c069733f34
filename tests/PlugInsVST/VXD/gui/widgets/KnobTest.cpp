/*
 * Drives knobs with synthetic mouse events and parameter echoes, then checks what they write, show
 * and paint. A recording interface stands in for the plug-in: it supplies parameter values, logs
 * writes and bubbles in order, and sends echoes back through its messenger to the knobs listening
 * there. Gestures therefore run from mouse event to logged write, and echoes run the other way
 * without producing a write. Painting is read from component snapshots, so no window has to be
 * opened.
 */
#include "VXD/gui/widgets/NJBKnob.h"
#include "VXD/gui/widgets/NJKnob.h"

#include "VXD/commands/NJParameterMessenger.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using vexel_test::MouseEvents;
using Bubble = vexel_test::RecordingGuiInterface::Bubble;

namespace
{
constexpr int volume = 39;

class KnobTest : public ::testing::Test
{
protected:
    // Declared first so that JUCE is up before the other members are built and shuts down only
    // after they, and the knobs local to each test, are gone.
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;

    static juce::Colour PixelAt (juce::Component& c, int x, int y)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
    }

    /** The learn outline's green, at any coverage of its one-pixel line. */
    static bool IsOutlineGreen (juce::Colour pixel)
    {
        return pixel.getAlpha() > 60 && pixel.getGreen() > 100 && pixel.getRed() < 30 && pixel.getBlue() < 30;
    }
};
} // namespace

TEST_F (KnobTest, APressDragAndReleaseWriteABeginSetsAndAnEnd)
{
    gui.values[volume] = 0.5f;
    NJKnob knob (&gui, volume);
    knob.setSize (40, 40);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);
    MouseEvents mouse (knob);
    knob.mouseDown (mouse.Press (20, 20));
    // From y = 20 to y = -80 is 100 pixels, so the value becomes 0.5 + 100 / 250 = 0.9.
    knob.mouseDrag (mouse.Drag (20, -80)); // 100 pixels up: 100 / 250 of the range
    // This point is 50 pixels above the press, which gives 0.5 + 50 / 250 = 0.7. The release at
    // the same place repeats that value in its end-set.
    knob.mouseDrag (mouse.Drag (20, -30));
    knob.mouseUp (mouse.Release (20, -30));

    EXPECT_EQ (gui.WriteKinds(), (std::vector<int> { NJGuiInterface::beginSet, NJGuiInterface::set, NJGuiInterface::set,
                                                     NJGuiInterface::endSet }));
    ASSERT_EQ (gui.writes.size(), 4u);
    EXPECT_FLOAT_EQ (gui.writes[0].value, 0.5f);
    EXPECT_FLOAT_EQ (gui.writes[1].value, 0.9f);
    EXPECT_FLOAT_EQ (gui.writes[2].value, 0.7f);
    EXPECT_FLOAT_EQ (gui.writes[3].value, 0.7f);
    for (const auto& w : gui.writes)
    {
        EXPECT_EQ (w.id, volume);
        EXPECT_TRUE (w.notify);
        EXPECT_EQ (w.flagA, 0);
        EXPECT_EQ (w.flagB, 0);
    }
    // No preferences store: the press shows the value bubble and the release hides it.
    ASSERT_TRUE (gui.LastBubble (Bubble::showParameter).has_value());
    EXPECT_EQ (gui.LastBubble (Bubble::showParameter)->anchor, &knob);
    EXPECT_EQ (gui.bubbles.back().what, Bubble::hideParameter);
}

TEST_F (KnobTest, EchoesWaitForTheReleaseAndMoveTheKnobAfterIt)
{
    gui.values[volume] = 0.5f;
    NJKnob knob (&gui, volume);
    knob.setSize (40, 40);
    MouseEvents mouse (knob);
    knob.mouseDown (mouse.Press (20, 20));
    knob.mouseDrag (mouse.Drag (20, 0));
    // The 20 pixels dragged have moved the knob off 0.5, and this is the value that must survive
    // the echo.
    const double held = knob.getValue();
    gui.Echo (volume, 0.1f); // an older echo of the drag
    EXPECT_DOUBLE_EQ (knob.getValue(), held) << "the echo does not fight the drag";
    knob.mouseUp (mouse.Release (20, 0));
    // Counted after the release so that the gesture's own end-set is included; any later growth
    // could come only from the echo.
    const size_t writes = gui.writes.size();
    gui.Echo (volume, 0.25f);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.25);
    EXPECT_EQ (gui.writes.size(), writes) << "an echo writes nothing back";

    // A value that is not a number leaves the knob where it was (its pointer's
    // angle would be one too, and the stroke of its arc out of every range).
    gui.Echo (volume, std::nanf (""));
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.25);
    // A knob also reads its parameter while it is being built, so the not-a-number case has to be
    // handled there as well as in the echo path.
    gui.values[volume] = std::nanf ("");
    NJKnob made (&gui, volume);
    EXPECT_TRUE (std::isfinite (made.getValue()));
}

TEST_F (KnobTest, CtrlOpensTheControllerLearnBubbleInsteadOfADrag)
{
    NJKnob knob (&gui, volume);
    knob.setSize (40, 40);
    MouseEvents mouse (knob);
    knob.mouseDown (mouse.Press (20, 20, MouseEvents::left | MouseEvents::ctrl));
    knob.mouseDrag (mouse.Drag (20, -80, MouseEvents::left | MouseEvents::ctrl));
    knob.mouseUp (mouse.Release (20, -80, MouseEvents::left | MouseEvents::ctrl));
    EXPECT_EQ (gui.CountBubbles (Bubble::showControllerLearn), 2) << "the press, and again while dragging";
    EXPECT_EQ (gui.LastBubble (Bubble::showControllerLearn)->id, volume);
    EXPECT_TRUE (gui.writes.empty()) << "no gesture";
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.0);

    // A knob made without a parameter and bound later drags normally under Ctrl.
    NJKnob later (&gui, NJKnob::noParameter);
    later.setSize (40, 40);
    later.SetParameterId (volume);
    MouseEvents laterMouse (later);
    later.mouseDown (laterMouse.Press (20, 20, MouseEvents::left | MouseEvents::ctrl));
    // Both knobs log to the same interface, so the count stays at the first knob's two.
    EXPECT_EQ (gui.CountBubbles (Bubble::showControllerLearn), 2);
    ASSERT_FALSE (gui.writes.empty());
    EXPECT_EQ (gui.writes[0].kind, NJGuiInterface::beginSet);
}

TEST_F (KnobTest, UnbindingShowsTheMiddleAndWritesNothing)
{
    gui.values[volume] = 0.8f;
    NJKnob knob (&gui, volume);
    // Unbinding must also remove the knob from the old parameter's listeners; otherwise echoes of
    // that parameter would go on moving a knob that no longer belongs to it.
    knob.SetParameterId (NJKnob::noParameter);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);
    EXPECT_EQ (gui.messenger.CountParameterListener (volume, &knob), 0);
    knob.setSize (40, 40);
    MouseEvents mouse (knob);
    knob.mouseDown (mouse.Press (20, 20));
    knob.mouseDrag (mouse.Drag (20, 0));
    knob.mouseUp (mouse.Release (20, 0));
    EXPECT_TRUE (gui.writes.empty());
}

TEST_F (KnobTest, TheHoverBubbleComesAtTheFirstTickPastTheDelayAndOnlyThenTheWheelTurnsTheKnob)
{
    uint32_t now = 5000;
    NJKnob knob (&gui, volume);
    // The knob reads this variable through the reference, so the test sets the time and calls
    // timerCallback itself instead of waiting.
    knob.SetClock ([&now] { return now; });
    MouseEvents mouse (knob);
    knob.mouseEnter (mouse.Hover (5, 5));
    EXPECT_TRUE (knob.IsHoverBubblePending());
    EXPECT_TRUE (knob.isTimerRunning());
    EXPECT_FALSE (knob.isScrollWheelEnabled());

    // The delay must be exceeded, not just reached: the pointer entered at 5000, so 6000 is
    // exactly 1000 later and shows nothing, while 6001 shows the bubble.
    const struct
    {
        uint32_t at;
        bool shown;
    } ticks[] = { { 5100, false }, { 5900, false }, { 6000, false }, { 6001, true } };
    for (const auto& t : ticks)
    {
        now = t.at;
        knob.timerCallback();
        EXPECT_EQ (gui.CountBubbles (Bubble::showParameter), t.shown ? 1 : 0) << t.at;
        // The wheel is enabled together with the bubble, so scrolling across a knob that the
        // pointer has only just reached does not change its value.
        EXPECT_EQ (knob.isScrollWheelEnabled(), t.shown) << t.at;
    }
    EXPECT_FALSE (knob.isTimerRunning()) << "the timer stops once the bubble is up";
    knob.mouseExit (mouse.Hover (100, 100));
    EXPECT_FALSE (knob.isScrollWheelEnabled());
    EXPECT_EQ (gui.bubbles.back().what, Bubble::hideParameter);

    // Without the preference nothing is pending; a press cancels a pending bubble.
    gui.preferenceStrings["NorEditShowPopupOnOver"] = "no";
    knob.mouseEnter (mouse.Hover (5, 5));
    EXPECT_FALSE (knob.IsHoverBubblePending());
    // With no stored preference the hover bubble is on, so clearing the store brings it back for
    // the next entry.
    gui.preferenceStrings.clear();
    knob.mouseEnter (mouse.Hover (5, 5));
    knob.mouseDown (mouse.Press (5, 5));
    EXPECT_FALSE (knob.IsHoverBubblePending());
}

TEST_F (KnobTest, TheExtendedChannelSetsTheLearnOutline)
{
    NJKnob knob (&gui, volume);
    knob.setSize (40, 40);
    EXPECT_EQ (knob.GetLearnState(), NJKnob::noLearnState);
    // Learn states use the same messenger as values but under an id offset by extendedIdBase, so a
    // state for this parameter cannot be taken for a value of it.
    gui.messenger.DispatchParameterChange (NJParameterMessenger::extendedIdBase + volume, 2.0f);
    EXPECT_EQ (knob.GetLearnState(), 2);
    EXPECT_TRUE (IsOutlineGreen (PixelAt (knob, 1, 20))) << "a green outline";
    // A negative value clears the state and its outline.
    gui.messenger.DispatchParameterChange (NJParameterMessenger::extendedIdBase + volume, -1.0f);
    EXPECT_EQ (knob.GetLearnState(), NJKnob::noLearnState);
    EXPECT_FALSE (IsOutlineGreen (PixelAt (knob, 1, 20)));
    gui.messenger.DispatchParameterChange (NJParameterMessenger::extendedIdBase + volume + 1, 3.0f);
    EXPECT_EQ (knob.GetLearnState(), NJKnob::noLearnState) << "another knob's id";
}

TEST_F (KnobTest, AFilmStripShowsTheTruncatedFrameCentredInTheKnob)
{
    // The knob takes its size from one frame, here 20 by 10, not from the whole strip.
    NJBKnob knob (&gui, volume, vexel_test::NumberedStrip (20, 10, 65), 65);
    EXPECT_EQ (knob.getWidth(), 20);
    EXPECT_EQ (knob.getHeight(), 10);
    const struct
    {
        float value;
        int frame;
    } cases[] = { { 1.0f, 64 }, { 0.999f, 63 }, { 0.0f, 0 }, { 0.5f, 32 } };
    for (const auto& c : cases)
    {
        gui.Echo (volume, c.value);
        EXPECT_EQ (knob.GetShownFrame(), c.frame) << c.value;
        // Comparing a painted pixel as well as GetShownFrame shows that the frame chosen is also
        // the one drawn.
        EXPECT_EQ (vexel_test::FrameOfPixel (PixelAt (knob, 10, 5)), c.frame) << c.value;
    }

    // In a larger knob the frame sits in the middle.
    knob.setSize (40, 30);
    // The frame starts at ((40 - 20) / 2, (30 - 10) / 2) = (10, 10), so the pixels just left of it
    // and just above it stay transparent.
    EXPECT_EQ (PixelAt (knob, 9, 15).getAlpha(), 0);
    EXPECT_EQ (vexel_test::FrameOfPixel (PixelAt (knob, 10, 10)), 32);
    EXPECT_EQ (PixelAt (knob, 10, 9).getAlpha(), 0);
}

TEST_F (KnobTest, OnlyTheStripsOpaquePixelsTakeClicks)
{
    juce::Image strip (juce::Image::ARGB, 10, 20, true); // two frames of 10 x 10
    strip.setPixelAt (2, 2, juce::Colours::white);
    // Alpha 126 misses and 127 hits, which fixes the threshold. The cast is needed because
    // withAlpha takes either a byte or a float, and a plain int would be ambiguous.
    strip.setPixelAt (3, 3, juce::Colours::white.withAlpha ((juce::uint8) 126));
    strip.setPixelAt (4, 4, juce::Colours::white.withAlpha ((juce::uint8) 127));
    NJBKnob knob (&gui, volume, strip, 2);
    EXPECT_TRUE (knob.hitTest (2, 2));
    EXPECT_FALSE (knob.hitTest (3, 3));
    EXPECT_TRUE (knob.hitTest (4, 4));
    EXPECT_FALSE (knob.hitTest (5, 5));
    // Row 12 belongs to the strip's second frame, which takes no part in the hit test.
    EXPECT_FALSE (knob.hitTest (2, 12)) << "only the first frame";
    EXPECT_FALSE (knob.hitTest (-1, 2));
}
