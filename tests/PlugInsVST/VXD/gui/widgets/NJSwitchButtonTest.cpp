/*
 * Checks toggle buttons bound to a parameter, along with the shortcut captions they can place in
 * another component. Values arrive as echoes through the recording interface's messenger and set
 * the toggle state without a write, while a click writes 1 or 0. A caption has a parameter of its
 * own that shows or hides it, so a button may be registered for two ids at once. Rebinding,
 * replacing a caption and destroying the button each have to undo the matching registration.
 */
#include "VXD/gui/widgets/NJSwitchButton.h"
#include "VXD/gui/widgets/VXDSwitchButton.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using vexel_test::MouseEvents;
using Bubble = vexel_test::RecordingGuiInterface::Bubble;

namespace
{
constexpr int metronome = 3153;
constexpr int captionParameter = 3830;

class SwitchButtonTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;
    // Stands for the component that holds the captions. As a fixture member it outlives the
    // buttons, which are locals of the tests and take their captions out of it when they are
    // destroyed.
    juce::Component parent;

    /** The colour the button shows at its centre. */
    static juce::Colour Shown (juce::Component& button)
    {
        const juce::Image snapshot = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
        return snapshot.getPixelAt (button.getWidth() / 2, button.getHeight() / 2);
    }
};
} // namespace

TEST_F (SwitchButtonTest, TakesItsParametersValueAndEchoesAboveOneHalfTurnItOn)
{
    gui.values[metronome] = 1.0f;
    NJSwitchButton button (&gui, metronome, vexel_test::EightStatePictures (30, 20));
    EXPECT_EQ (button.getWidth(), 30);
    EXPECT_EQ (button.getHeight(), 20);
    EXPECT_TRUE (button.getToggleState()) << "the value at construction";
    EXPECT_EQ (Shown (button), vexel_test::StateColour (4)) << "the on picture";

    // The limit is strict: 0.5 leaves the button off and 0.51 turns it on. The expected states
    // alternate, so each echo has to change the button to pass.
    const struct
    {
        float echo;
        bool on;
    } echoes[] = { { 0.5f, false }, { 0.51f, true }, { 0.0f, false }, { 1.0f, true } };
    for (const auto& e : echoes)
    {
        gui.Echo (metronome, e.echo);
        EXPECT_EQ (button.getToggleState(), e.on) << e.echo;
    }
    EXPECT_TRUE (gui.writes.empty()) << "an echo writes nothing back";
    // The last echo in the table was 1, so the picture must be the on picture again.
    EXPECT_EQ (Shown (button), vexel_test::StateColour (4));
    gui.Echo (metronome, 0.0f);
    EXPECT_EQ (Shown (button), vexel_test::StateColour (0));
}

TEST_F (SwitchButtonTest, AClickWritesOneOrZeroAndCtrlOpensTheControllerLearnBubble)
{
    NJSwitchButton button (&gui, metronome, vexel_test::EightStatePictures (30, 20));
    button.triggerClick();
    // triggerClick only posts a message, so the click takes effect once the message loop has run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    ASSERT_EQ (gui.writes.size(), 1u);
    EXPECT_EQ (gui.writes[0].kind, NJGuiInterface::set);
    EXPECT_EQ (gui.writes[0].id, metronome);
    EXPECT_EQ (gui.writes[0].value, 1.0f);
    EXPECT_TRUE (gui.writes[0].notify);
    // The second click starts from the on state left by the first and therefore writes 0.
    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    ASSERT_EQ (gui.writes.size(), 2u);
    EXPECT_EQ (gui.writes[1].value, 0.0f);

    MouseEvents mouse (button);
    button.mouseDown (mouse.Press (5, 5, MouseEvents::left | MouseEvents::ctrl));
    const auto learn = gui.LastBubble (Bubble::showControllerLearn);
    ASSERT_TRUE (learn.has_value());
    EXPECT_EQ (learn->id, metronome);
    EXPECT_EQ (learn->anchor, &button);
    EXPECT_EQ (gui.writes.size(), 2u) << "a Ctrl-click writes nothing";
}

TEST_F (SwitchButtonTest, AButtonOfParameterZeroIgnoresCtrlButStillWritesOnClick)
{
    // Id 0 is a real parameter as far as clicks go, but it is excluded from controller learn. Only
    // noParameter stops the writes.
    NJSwitchButton button (&gui, 0, vexel_test::EightStatePictures (30, 20));
    MouseEvents mouse (button);
    button.mouseDown (mouse.Press (5, 5, MouseEvents::left | MouseEvents::ctrl));
    EXPECT_EQ (gui.CountBubbles (Bubble::showControllerLearn), 0);
    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    ASSERT_EQ (gui.writes.size(), 1u);
    EXPECT_EQ (gui.writes[0].id, 0);

    NJSwitchButton unbound (&gui, NJSwitchButton::noParameter, vexel_test::EightStatePictures (30, 20));
    unbound.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // The interface still holds the first button's single write, so an unchanged count means that
    // the unbound button added none.
    EXPECT_EQ (gui.writes.size(), 1u) << "a button without a parameter writes nothing";
}

TEST_F (SwitchButtonTest, RebindingLeavesTheOldParameterAndShowsTheNewOne)
{
    gui.values[metronome] = 0.0f;
    gui.values[3146] = 1.0f;
    NJSwitchButton button (&gui, metronome, vexel_test::EightStatePictures (30, 20));
    // Binding reads the new parameter's value at once, so the button turns on without waiting for
    // an echo.
    button.SetParameterId (3146);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (gui.messenger.CountParameterListener (metronome, &button), 0);
    EXPECT_EQ (gui.messenger.CountParameterListener (3146, &button), 1);
    // The button is on at this point, so a registration left behind for the old id would switch it
    // off here.
    gui.Echo (metronome, 0.0f);
    EXPECT_TRUE (button.getToggleState()) << "the old parameter no longer moves it";
}

TEST_F (SwitchButtonTest, ACaptionFollowsItsParameterAndKeepsItsFirstPlace)
{
    NJSwitchButton button (&gui, metronome, vexel_test::EightStatePictures (40, 40));
    parent.addAndMakeVisible (button);
    // The button takes its place before the caption is set, because a caption does not follow it
    // when it moves later.
    button.setTopLeftPosition (100, 100);
    button.SetShortcutLabel ("METRO", &parent, captionParameter, ShortcutLabelPlacement::centred, ShortcutLabelPlacement::above);
    ShortcutLabel* caption = button.GetShortcutLabel();
    ASSERT_NE (caption, nullptr);
    EXPECT_EQ (caption->getParentComponent(), &parent);
    EXPECT_EQ (caption->getName(), "shortcut");
    EXPECT_FALSE (caption->isVisible()) << "its parameter is 0 at creation";
    EXPECT_EQ (caption->findColour (juce::Label::textColourId), juce::Colour (160, 218, 255));

    gui.Echo (captionParameter, 1.0f);
    EXPECT_TRUE (caption->isVisible());
    // The caption is 200 wide, so centring it on a 40-wide button puts its left edge at 100 - 80 =
    // 20. Its top is at 100 - 12 = 88 and, being 20 high, it reaches 8 pixels into the button.
    EXPECT_EQ (caption->getBounds(), juce::Rectangle<int> (100 + (40 - 200) / 2, 88, 200, 20)) << "12 above, centred";

    button.setTopLeftPosition (300, 300);
    EXPECT_EQ (caption->getBounds().getPosition(), juce::Point<int> (20, 88)) << "moving the button leaves it";
    gui.Echo (captionParameter, 0.0f);
    EXPECT_FALSE (caption->isVisible());

    // The highlight only swaps the text colour; switching it off must bring back the earlier one.
    button.SetShortcutLabelHighlighted (true);
    EXPECT_EQ (caption->findColour (juce::Label::textColourId), juce::Colour (255, 153, 0));
    button.SetShortcutLabelHighlighted (false);
    EXPECT_EQ (caption->findColour (juce::Label::textColourId), juce::Colour (160, 218, 255));
}

TEST_F (SwitchButtonTest, ANewCaptionReleasesThePreviousOneAndItsParameter)
{
    NJSwitchButton button (&gui, metronome, vexel_test::EightStatePictures (40, 40));
    parent.addAndMakeVisible (button);
    button.SetShortcutLabel ("ONE", &parent, captionParameter, 0, 0);
    // Setting a second caption must delete the first and drop its registration. Otherwise the
    // parent would hold three children and the old parameter would still reach the button.
    button.SetShortcutLabel ("TWO", &parent, 3828, ShortcutLabelPlacement::centred, ShortcutLabelPlacement::below,
                             juce::Colours::red);
    EXPECT_EQ (parent.getNumChildComponents(), 2) << "the button and one caption";
    EXPECT_EQ (gui.messenger.CountParameterListener (captionParameter, &button), 0);
    EXPECT_EQ (gui.messenger.CountParameterListener (3828, &button), 1);
    ASSERT_NE (button.GetShortcutLabel(), nullptr);
    EXPECT_EQ (button.GetShortcutLabel()->getText(), "TWO");
    EXPECT_EQ (button.GetShortcutLabel()->findColour (juce::Label::textColourId), juce::Colours::red);
    gui.Echo (3828, 1.0f);
    EXPECT_EQ (button.GetShortcutLabel()->getY(), button.getBottom()) << "directly under the button";
}

TEST_F (SwitchButtonTest, ACaptionAndItsRegistrationGoWithTheButton)
{
    {
        NJSwitchButton button (&gui, metronome, vexel_test::EightStatePictures (40, 40));
        button.SetShortcutLabel ("X", &parent, captionParameter, 0, 0);
        // The button itself was never added to the parent, so the one child is the caption.
        EXPECT_EQ (parent.getNumChildComponents(), 1);
    }
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    // Both ids were registered by the destroyed button. An entry left in the messenger would make
    // these echoes call through a dangling pointer.
    gui.Echo (captionParameter, 1.0f); // nobody left to call
    gui.Echo (metronome, 1.0f);
}

TEST_F (SwitchButtonTest, ADiscTakesClicksOnlyOnItsPixelsUnlessItIsTheDrumMachinesOwnButton)
{
    const auto disc = vexel_test::EightStatePictures (40, 40, true);
    NJSwitchButton shaped (&gui, metronome, disc);
    VXDSwitchButton own (&gui, metronome, disc);
    const struct
    {
        // The corner points lie outside a disc that fills the 40-pixel picture: (1, 1) is about 27
        // pixels from the centre. The point (20, 1) is about 19 away and still hits.
        int x, y;
        bool onDisc;
    } points[] = { { 20, 20, true }, { 1, 1, false }, { 38, 38, false }, { 20, 1, true }, { 39, 0, false } };
    for (const auto& p : points)
    {
        EXPECT_EQ (shaped.hitTest (p.x, p.y), p.onDisc) << p.x << "," << p.y;
        EXPECT_TRUE (own.hitTest (p.x, p.y)) << p.x << "," << p.y;
    }
    // Its hit area is the full rectangle, in which 39 is the last column, so x = 40 is already
    // outside.
    EXPECT_FALSE (own.hitTest (40, 10)) << "outside the picture";
    EXPECT_FALSE (own.hitTest (-1, 10));

    NJSwitchButton pictureless (&gui, metronome, {});
    EXPECT_TRUE (pictureless.hitTest (5, 5)) << "no picture shown: everything hits";
}
