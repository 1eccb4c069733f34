/*
 * Drives draggable buttons through press, move, hover and drop, and reads the outcome from a
 * recording interface. The source button settles on copy or swap while it is being dragged; the
 * target checks the drop and sends one message naming the action, kind, source and target. Buttons
 * count as one row when they have the same parent, so the fixture builds two rows. Mouse and drag
 * calls are made directly, with no drag container or message loop behind them.
 */
#include "VXD/gui/widgets/VXDDraggableImageButton.h"
#include "VXD/gui/widgets/VXDPatternDraggableImageButton.h"
#include "VXD/gui/widgets/VXDPatternRecallDraggableImageButton.h"

#include "VXD/commands/NJGuiMessageType.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using vexel_test::MouseEvents;
using Bubble = vexel_test::RecordingGuiInterface::Bubble;
using Details = juce::DragAndDropTarget::SourceDetails;

namespace
{
/** A row of pattern buttons, a second row and a bank button, each in its parent. */
class DraggableButtonTest : public ::testing::Test
{
protected:
    // The bank button shares the patterns' row, so its kind is what tells it apart, while the
    // other pattern has the right kind but another parent. Values count from 0 and names from 1,
    // so patterns[3] is called "Pattern 4".
    DraggableButtonTest()
    {
        for (int p = 0; p < 8; ++p)
        {
            patterns.push_back (std::make_unique<VXDPatternRecallDraggableImageButton> (
                &gui, DragKinds::pattern, p, "Pattern " + juce::String (p + 1), vexel_test::EightStatePictures (30, 30)));
            row.addAndMakeVisible (*patterns.back());
        }
        otherRow.addAndMakeVisible (otherPattern);
        row.addAndMakeVisible (bank);
    }

    /** A drag of `source` (its description as it started) ending on `target`. */
    static Details DragOf (juce::Component* source, const juce::String& description)
    {
        return Details (description, source, { 5, 5 });
    }

    /** Starts a drag on the button: a press, then a move past the click threshold. */
    static void StartDrag (VXDDraggableImageButton& button, int modifiers = MouseEvents::left)
    {
        MouseEvents mouse (button);
        button.mouseDown (mouse.Press (5, 5));
        button.mouseDrag (mouse.Drag (25, 5, modifiers));
    }

    // Asks the target first and drops only if it agrees, as the toolkit's drag container does.
    void Drop (VXDDraggableImageButton& source, VXDDraggableImageButton& target)
    {
        const Details details = DragOf (&source, source.GetDescription());
        if (target.isInterestedInDragSource (details))
            target.itemDropped (details);
    }

    // The toolkit comes first so that it outlives the components. The other pattern and the bank
    // both hold value 5, the same as patterns[5].
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;
    juce::Component row, otherRow;
    std::vector<std::unique_ptr<VXDPatternRecallDraggableImageButton>> patterns;
    VXDDraggableImageButton otherPattern { &gui, DragKinds::pattern, 5, "Pattern 6", vexel_test::EightStatePictures (30, 30) };
    VXDPatternRecallDraggableImageButton bank { &gui, DragKinds::bank, 5, "Bank", vexel_test::EightStatePictures (30, 30) };
};
} // namespace

TEST_F (DraggableButtonTest, PatternThreeDroppedOnFiveCopiesAndWithCtrlSwaps)
{
    const struct
    {
        int modifiers;
        int action;
    } cases[] = { { MouseEvents::left, DragKinds::copy }, { MouseEvents::left | MouseEvents::ctrl, DragKinds::swap } };
    for (const auto& c : cases)
    {
        // Cleared for each case, so that message 0 belongs to the drag just made.
        gui.messages.clear();
        StartDrag (*patterns[3], c.modifiers);
        EXPECT_TRUE (patterns[3]->IsDragging());
        // The drop details carry no modifiers, so the action sent is the one the source kept from
        // its last move.
        Drop (*patterns[3], *patterns[5]);
        ASSERT_EQ (gui.messages.size(), 1u);
        EXPECT_EQ (gui.messages[0].type, NJGuiMessageType::copyMoveSwap);
        EXPECT_FALSE (gui.messages[0].synchronous);
        // The order is action, kind, source value, target value; the message's own value list
        // stays empty.
        EXPECT_EQ (gui.messages[0].ints, (std::vector<int> { c.action, DragKinds::pattern, 3, 5 }));
        EXPECT_EQ (gui.messages[0].message->GetNumValues(), 0u);
    }
    EXPECT_TRUE (gui.writes.empty()) << "the buttons write no parameter";
}

TEST_F (DraggableButtonTest, CtrlPressedOrLetGoDuringTheDragCountsAtTheLastMove)
{
    MouseEvents mouse (*patterns[3]);
    patterns[3]->mouseDown (mouse.Press (5, 5));
    patterns[3]->mouseDrag (mouse.Drag (25, 5));
    // Each move reads the modifiers afresh, so the action goes from copy to swap and back to copy
    // within one drag.
    patterns[3]->mouseDrag (mouse.Drag (45, 5, MouseEvents::left | MouseEvents::ctrl));
    EXPECT_EQ (patterns[3]->GetDropAction(), DragKinds::swap);
    patterns[3]->mouseDrag (mouse.Drag (65, 5));
    EXPECT_EQ (patterns[3]->GetDropAction(), DragKinds::copy);
    // Resetting on the press keeps an action left by an earlier drag from being used before the
    // new one has moved.
    patterns[3]->mouseDown (mouse.Press (5, 5));
    EXPECT_EQ (patterns[3]->GetDropAction(), DragKinds::noAction) << "a new press forgets the last drag";
    EXPECT_FALSE (patterns[3]->IsDragging());

    // A disabled button starts no drag.
    patterns[4]->setEnabled (false);
    StartDrag (*patterns[4]);
    EXPECT_FALSE (patterns[4]->IsDragging());
}

TEST_F (DraggableButtonTest, DropsOfOtherItemsRowsKindsAndClassesAreRefused)
{
    juce::Component foreign; // a component of another class, as a drag from another window names
    juce::Label label;
    row.addAndMakeVisible (foreign);
    // Each case breaks one condition of an acceptable drop. The description has to fit as well as
    // the component: a pattern button of the same row is refused when its drag says "BankButton"
    // or carries a number instead of text.
    const struct
    {
        const char* what;
        Details details;
    } refused[] = {
        { "pattern 3 onto itself", DragOf (patterns[3].get(), "PatternButton") },
        { "a pattern of another row", DragOf (&otherPattern, "PatternButton") },
        { "a bank button", DragOf (&bank, "BankButton") },
        { "a bank description on a pattern button", DragOf (patterns[2].get(), "BankButton") },
        { "a component of another class with the right text", DragOf (&foreign, "PatternButton") },
        { "a label", DragOf (&label, "PatternButton") },
        { "no source at all (another window)", DragOf (nullptr, "PatternButton") },
        { "a description that is no text", Details (juce::var (3), patterns[2].get(), { 0, 0 }) },
    };
    for (const auto& r : refused)
    {
        EXPECT_FALSE (patterns[3]->isInterestedInDragSource (r.details)) << r.what;
        // The drop is made in spite of the refusal, because itemDropped has to check the source
        // for itself and not rely on having been asked first.
        patterns[3]->itemDropped (r.details);
    }
    EXPECT_TRUE (gui.messages.empty()) << "nothing is copied or swapped";
    // An ordinary drag to the same target is accepted, which shows that the refusals above come
    // from the details and not from the button.
    EXPECT_TRUE (patterns[3]->isInterestedInDragSource (DragOf (patterns[2].get(), "PatternButton")));
}

TEST_F (DraggableButtonTest, AHoveringDragLightsTheTargetAndLeavingSwitchesItOff)
{
    const Details drag = DragOf (patterns[2].get(), "PatternButton");
    // IsDropHovered reports a drag over a button that was already on. The light alone cannot show
    // that, since entering switches the toggle on in either case.
    patterns[5]->setToggleState (true, juce::dontSendNotification);
    patterns[5]->itemDragEnter (drag);
    EXPECT_TRUE (patterns[5]->getToggleState());
    EXPECT_TRUE (patterns[5]->IsDropHovered()) << "it was on when the drag came";
    patterns[5]->itemDragExit (drag);
    EXPECT_FALSE (patterns[5]->getToggleState()) << "off even though it was on before";
    EXPECT_FALSE (patterns[5]->IsDropHovered());

    // This button was off, so the drag lights it without setting the hover flag.
    patterns[6]->itemDragEnter (drag);
    EXPECT_TRUE (patterns[6]->getToggleState());
    EXPECT_FALSE (patterns[6]->IsDropHovered());
    patterns[6]->itemDropped (drag);
    EXPECT_TRUE (patterns[6]->getToggleState()) << "the flash";
    EXPECT_TRUE (patterns[6]->isTimerRunning());
    // Called by hand instead of waiting for the timer; one call must both end the flash and stop
    // the timer.
    patterns[6]->timerCallback();
    EXPECT_FALSE (patterns[6]->getToggleState());
    EXPECT_FALSE (patterns[6]->isTimerRunning());
}

TEST_F (DraggableButtonTest, CtrlClickOnAPatternOrBankButtonLearnsANoteForItsSelection)
{
    // The expected ids rise with the button's value: patterns 0 and 7 give 3060 and 3067, so the
    // base is 3060. Banks 2 and 5 give 3058 and 3061, which puts their base at 3056.
    const struct
    {
        VXDPatternRecallDraggableImageButton* button;
        int target;
    } cases[] = { { patterns[0].get(), 3060 }, { patterns[7].get(), 3067 }, { &bank, 3061 } };
    VXDPatternRecallDraggableImageButton bank2 (&gui, DragKinds::bank, 2, "Bank C", vexel_test::EightStatePictures (30, 30));
    for (const auto& c : cases)
    {
        MouseEvents mouse (*c.button);
        c.button->mouseDown (mouse.Press (5, 5, MouseEvents::left | MouseEvents::ctrl));
        ASSERT_TRUE (gui.LastBubble (Bubble::showNoteLearn).has_value());
        EXPECT_EQ (gui.LastBubble (Bubble::showNoteLearn)->id, c.target);
        // The bubble is anchored to the pressed button itself, so that it can be placed beside it.
        EXPECT_EQ (gui.LastBubble (Bubble::showNoteLearn)->anchor, c.button);
    }
    MouseEvents mouse (bank2);
    bank2.mouseDown (mouse.Press (5, 5, MouseEvents::left | MouseEvents::ctrl));
    EXPECT_EQ (gui.LastBubble (Bubble::showNoteLearn)->id, 3058) << "bank button 2";
    EXPECT_EQ (gui.CountBubbles (Bubble::showControllerLearn), 0);
}

TEST_F (DraggableButtonTest, ButtonsAreNamedTheirItemAndShapedByTheirKind)
{
    EXPECT_EQ (patterns[0]->getName(), "Pattern 1");
    EXPECT_EQ (patterns[0]->getTooltip(), "Pattern 1");
    EXPECT_EQ (patterns[0]->GetDescription(), "PatternButton");
    EXPECT_EQ (bank.GetDescription(), "BankButton");
    // Round pictures leave the corners transparent. A pattern button tests the picture's alpha
    // under the mouse, while a step button takes its whole rectangle.
    const auto disc = vexel_test::EightStatePictures (30, 30, true);
    VXDDraggableImageButton shapedPattern (&gui, DragKinds::pattern, 0, "p", disc);
    VXDDraggableImageButton rectangularStep (&gui, DragKinds::step, 0, "s", disc);
    EXPECT_FALSE (shapedPattern.hitTest (1, 1)) << "a transparent corner of a pattern button";
    EXPECT_TRUE (rectangularStep.hitTest (1, 1)) << "the whole picture of a step button";
    VXDPatternDraggableImageButton owned (&gui, 42, DragKinds::pattern, 1, "p2", disc);
    EXPECT_EQ (owned.GetOwnerValue(), 42);

    // The drag picture is the button as shown, at 0.6 of its alpha.
    const juce::Image dragPicture = patterns[1]->CreateDragPicture();
    ASSERT_EQ (dragPicture.getWidth(), 30);
    const juce::Colour pixel = dragPicture.getPixelAt (15, 15);
    // An opaque pixel at 0.6 is 0.6 x 255 = 153. The colour itself must stay that of state 0; the
    // tolerance of 2 allows for rounding when colour and alpha are stored multiplied together.
    EXPECT_NEAR (pixel.getAlpha(), 153, 2);
    EXPECT_NEAR (pixel.getRed(), vexel_test::StateColour (0).getRed(), 2);
}
