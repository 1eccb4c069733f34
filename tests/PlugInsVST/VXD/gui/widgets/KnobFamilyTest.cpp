/*
 * Exercises the knobs, encoders and faders against a recording interface that stands for the
 * parameter system. Values come in as echoes, for the control's own parameter and for an optional
 * motion parameter, and go out as writes framed by a begin and an end. A right-click opens the
 * motion menu through a scripted dialog service and sends a message instead of a write. Current
 * values are looked up in the interface, so tests set them before they make the control.
 */
#include "VXD/gui/widgets/MotionMenu.h"
#include "VXD/gui/widgets/VXDBKnob.h"
#include "VXD/gui/widgets/VXDEncoder.h"
#include "VXD/gui/widgets/VXDFxDryWetSlider.h"
#include "VXD/gui/widgets/VXDKnob.h"
#include "VXD/gui/widgets/VXDMixerKnob.h"
#include "VXD/gui/widgets/VXDMixerVolumeSlider.h"
#include "VXD/gui/widgets/VXDThumbSlider.h"
#include "VXD/gui/widgets/VXDWheelEncoder.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/VXDAutomationLanes.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using vexel_test::MouseEvents;

namespace
{
constexpr int cutoff = 191;        // a track's filter cutoff: it has an automation lane
constexpr int cutoffMotion = 3187; // the lane's value parameter, the knob's motion binding

class KnobFamilyTest : public ::testing::Test
{
protected:
    // TearDown runs before the fixture's members are destroyed, so the shared registry is released
    // while the toolkit is still running, and the next test starts with a new one.
    void TearDown() override { ImageRegistry::ReleaseInstance(); }

    // Takes the enable parameter from the lane table, so the menu test follows the table and not a
    // copied number.
    int CutoffLaneEnable()
    {
        AutomationLane lane;
        EXPECT_TRUE (VXDAutomationLanes::GetAutomationLane (cutoff, 0, lane));
        return lane.enableId;
    }

    // The strip has 65 frames of 20 x 20. A test that needs a starting value puts it in gui.values
    // before calling this.
    std::unique_ptr<VXDBKnob> MakeKnob (int motion = cutoffMotion, bool dragFlag = false)
    {
        return std::make_unique<VXDBKnob> (&gui, cutoff, vexel_test::NumberedStrip (20, 20, 65), 65, motion, dragFlag);
    }

    // The toolkit must outlive the controls and pictures, and the dialog service must outlive the
    // scope that installs it.
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;
    vexel_test::ScriptedDialogService dialogs;
    platform::ScopedDialogService dialogsInUse { dialogs };
};
} // namespace

TEST_F (KnobFamilyTest, AShapedKnobShowsTheValuesRootAndWritesItsPower)
{
    gui.values[cutoff] = 0.5f;
    auto knob = MakeKnob();
    // The shape is an exponent from position to value: the knob stands at 0.5 ^ (1 / 0.3), about
    // 0.099, and writes 0.099 ^ 0.3, about 0.5.
    knob->SetShape (0.3);
    EXPECT_NEAR (knob->getValue(), 0.099, 0.0005) << "0.5 to the power 1 / 0.3";
    // Moved away silently first, so that the next call is a real change; the toolkit notifies
    // listeners only when the value differs.
    knob->setValue (0.0, juce::dontSendNotification);
    knob->setValue (0.099, juce::sendNotificationSync);
    ASSERT_FALSE (gui.writes.empty());
    EXPECT_NEAR (gui.writes.back().value, 0.5f, 0.001f);

    // With a shape of 1 position and value are the same.
    auto linear = MakeKnob();
    gui.writes.clear();
    linear->setValue (0.37, juce::sendNotificationSync);
    ASSERT_EQ (gui.writes.size(), 1u);
    EXPECT_FLOAT_EQ (gui.writes[0].value, 0.37f);
    EXPECT_EQ (linear->getWidth(), linear->getHeight()) << "square";
}

TEST_F (KnobFamilyTest, ADragWritesABeginSetsWithTheDragFlagAtItsEndsAndAnEnd)
{
    gui.values[cutoff] = 0.5f;
    auto knob = MakeKnob (cutoffMotion, true);
    MouseEvents mouse (*knob);
    knob->mouseDown (mouse.Press (10, 10));
    // Moving up from y 10 to -15 is 25 pixels, and 250 pixels cover the full range, so the value
    // rises by 0.1 to 0.6.
    knob->mouseDrag (mouse.Drag (10, -15));
    knob->mouseUp (mouse.Release (10, -15));
    ASSERT_EQ (gui.writes.size(), 5u);
    // Kind 0 begins the gesture, 2 sets a value and 1 ends it. The flagged sets lie between begin
    // and end, so the whole drag stays one gesture.
    EXPECT_EQ (gui.WriteKinds(), (std::vector<int> { 0, 2, 2, 2, 1 }));
    EXPECT_EQ (gui.writes[1].flagA, 1) << "the drag start";
    EXPECT_EQ (gui.writes[1].flagB, 0);
    EXPECT_FLOAT_EQ (gui.writes[2].value, 0.6f);
    EXPECT_EQ (gui.writes[3].flagA, 0) << "the drag end, inside the gesture";
    EXPECT_EQ (gui.writes[3].flagB, 1);
    EXPECT_FLOAT_EQ (gui.writes[4].value, 0.6f);
}

TEST_F (KnobFamilyTest, TheMotionMenuSendsItsChoiceAsMessage31)
{
    const int enable = CutoffLaneEnable();
    const struct
    {
        float laneOn;
        int answer;
        bool sent;
        int choice;
        int state;
    } cases[] = {
        { 1.0f, 1, true, 0, 1 }, // "Edit motion"
        { 1.0f, 2, true, 1, 1 }, // "Disable motion"
        { 0.0f, 2, true, 1, 0 }, // "Enable motion": the same item
        { 0.0f, 0, false, 0, 0 }, // dismissed
    };
    for (const auto& c : cases)
    {
        // The lane's state is set before the knob and its menu are made, since the message reports
        // the state found when the menu was used, not the one chosen.
        gui.values[enable] = c.laneOn;
        gui.messages.clear();
        dialogs.menuAnswers = { c.answer };
        auto knob = MakeKnob();
        MouseEvents mouse (*knob);
        knob->mouseDown (mouse.Press (5, 5, MouseEvents::right));
        knob->mouseUp (mouse.Release (5, 5, MouseEvents::right));
        ASSERT_EQ (gui.messages.size(), c.sent ? 1u : 0u) << c.answer;
        if (! c.sent)
            continue;
        EXPECT_EQ (gui.messages[0].type, NJGuiMessageType::motionParameter);
        EXPECT_TRUE (gui.messages[0].synchronous);
        // The choice is the menu item less one, so item 2 is sent as 1 whether it read "Disable
        // motion" or "Enable motion"; the state in the third place tells the two apart.
        EXPECT_EQ (gui.messages[0].ints, (std::vector<int> { c.choice, cutoff, c.state }));
        EXPECT_EQ (gui.messages[0].message->GetNumValues(), 0u);
    }
    EXPECT_TRUE (gui.writes.empty()) << "a right-click is no gesture";
    EXPECT_EQ (dialogs.menusShown, 4);
}

TEST_F (KnobFamilyTest, TheMotionMenuNamesTheLanesState)
{
    EXPECT_EQ (MotionMenu::Build (true).getNumItems(), 2);
    // The menus are kept in variables because the iterator reads from the menu it is given and
    // would be left pointing at a destroyed temporary.
    const juce::PopupMenu onMenu = MotionMenu::Build (true), offMenu = MotionMenu::Build (false);
    juce::PopupMenu::MenuItemIterator on (onMenu);
    ASSERT_TRUE (on.next());
    // Item ids do not follow the order shown: the switch comes first with id 2, and "Edit motion"
    // second with id 1.
    EXPECT_EQ (on.getItem().itemID, 2);
    EXPECT_EQ (on.getItem().text, "Disable motion");
    ASSERT_TRUE (on.next());
    EXPECT_EQ (on.getItem().itemID, 1);
    EXPECT_EQ (on.getItem().text, "Edit motion");
    juce::PopupMenu::MenuItemIterator off (offMenu);
    ASSERT_TRUE (off.next());
    EXPECT_EQ (off.getItem().text, "Enable motion");
}

TEST_F (KnobFamilyTest, ARightClickWithoutMotionOrOnADisabledFilmStripKnobDoesNothing)
{
    auto plain = MakeKnob (NJKnob::noParameter);
    MouseEvents mouse (*plain);
    plain->mouseDown (mouse.Press (5, 5, MouseEvents::right));
    auto disabled = MakeKnob();
    disabled->setEnabled (false);
    MouseEvents disabledMouse (*disabled);
    // Both buttons are tried, because a disabled film-strip knob must open no menu and must also
    // start no gesture.
    disabled->mouseDown (disabledMouse.Press (5, 5, MouseEvents::right));
    disabled->mouseDown (disabledMouse.Press (5, 5));
    disabled->mouseUp (disabledMouse.Release (5, 5));
    EXPECT_EQ (dialogs.menusShown, 0);
    EXPECT_TRUE (gui.writes.empty());
    EXPECT_TRUE (gui.bubbles.empty()) << "no bubble either";

    // The toolkit-drawn knob still opens its menu while disabled.
    VXDKnob knob (&gui, cutoff);
    knob.SetMotionParameterId (cutoffMotion);
    knob.setEnabled (false);
    MouseEvents knobMouse (knob);
    knob.mouseDown (knobMouse.Press (5, 5, MouseEvents::right));
    // The count covers the whole test, so this one menu also confirms that the two knobs above
    // opened none.
    EXPECT_EQ (dialogs.menusShown, 1);
}

TEST_F (KnobFamilyTest, TheMotionParameterMovesTheKnobEvenWhileItIsHeld)
{
    gui.values[cutoff] = 0.5f;
    auto knob = MakeKnob();
    MouseEvents mouse (*knob);
    knob->mouseDown (mouse.Press (10, 10));
    // The motion parameter has a listener of its own that ignores the held state. An echo of the
    // knob's own parameter is held off during the gesture, so it cannot pull the knob from under
    // the mouse.
    gui.Echo (cutoffMotion, 0.2f);
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.2) << "what the lane plays";
    gui.Echo (cutoff, 0.8f);
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.2) << "its own echo waits for the release";
    knob->mouseUp (mouse.Release (10, 10));
    // Sent again, so this checks an echo that arrives after the release.
    gui.Echo (cutoff, 0.8f);
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.8);

    // Changing the binding must move the listener from the old id to the new one, or the knob
    // would go on following a lane it no longer belongs to.
    knob->SetMotionParameterId (cutoffMotion + 1);
    EXPECT_EQ (gui.messenger.CountParameterListener (cutoffMotion, knob.get()), 0);
    EXPECT_EQ (gui.messenger.CountParameterListener (cutoffMotion + 1, knob.get()), 1);
    knob.reset();
    EXPECT_EQ (gui.messenger.CountParameterListener (cutoffMotion + 1, nullptr), 0);
    // A listener left behind by the destroyed knob would be called through a dangling pointer
    // here, for either of its two parameters.
    gui.Echo (cutoffMotion + 1, 0.3f); // nobody left to call
    gui.Echo (cutoff, 0.3f);
}

TEST_F (KnobFamilyTest, AnEncoderTakesTheStripOfEachNewSkin)
{
    gui.values[ParameterIds::skin] = 0.0f;
    VXDEncoder encoder (&gui, cutoff, false, NJKnob::noParameter);
    EXPECT_EQ (encoder.GetFilmstrip().getHeight(), 3055) << "65 frames of 47";
    EXPECT_EQ (encoder.getWidth(), 47);
    EXPECT_EQ (encoder.getHeight(), 47);
    // Keeping this copy holds the first strip's pixel data alive, so a later strip cannot be given
    // the same address and the comparisons below mean what they say.
    const juce::Image skin0 = encoder.GetFilmstrip();
    // The echo alone makes the encoder fetch the new strip. The frame height follows from its
    // size: 2470 / 65 = 38, against 3055 / 65 = 47.
    gui.Echo (ParameterIds::skin, 3.0f);
    EXPECT_EQ (encoder.GetFilmstrip().getHeight(), 2470) << "skin 3's strip has frames of 38";
    EXPECT_NE (encoder.GetFilmstrip().getPixelData(), skin0.getPixelData());
    EXPECT_EQ (encoder.GetFrameHeight(), 38);
    gui.Echo (ParameterIds::skin, 2.0f);
    EXPECT_EQ (encoder.GetFilmstrip().getHeight(), 3055);
    EXPECT_NE (encoder.GetFilmstrip().getPixelData(), skin0.getPixelData()) << "skin 2 has a strip of its own";

    // The model is set before the wheel is made. Its strip has 24 frames, and 2256 / 24 = 94 gives
    // the size of the square.
    gui.values[ParameterIds::controllerModel] = 1.0f;
    VXDWheelEncoder wheel (&gui, 3790, 24);
    EXPECT_EQ (wheel.GetFilmstrip().getHeight(), 2256) << "the small controller's wheel";
    EXPECT_EQ (wheel.getWidth(), 94);
    EXPECT_EQ (wheel.getHeight(), 94);
}

TEST_F (KnobFamilyTest, AMixerKnobIsSquareAndTakesClicksEverywhere)
{
    gui.values[cutoff] = 1.0f;
    // The frames are 35 x 39, yet the knob takes the width for both sides. Frames count from 0, so
    // the full value shows 64, the last of 65.
    VXDMixerKnob knob (&gui, cutoff, vexel_test::NumberedStrip (35, 39, 65), cutoffMotion, false);
    EXPECT_EQ (knob.getWidth(), 35);
    EXPECT_EQ (knob.getHeight(), 35);
    EXPECT_EQ (knob.GetShownFrame(), 64);
    EXPECT_TRUE (knob.hitTest (0, 0));
    EXPECT_TRUE (knob.hitTest (34, 34));
}

TEST_F (KnobFamilyTest, AFaderDrawsItsThumbTwentyPixelsInsideItsEnds)
{
    const juce::Colour thumb (250, 120, 10);
    // Three colours tell the pictures apart; the checks below expect the second one while the
    // fader is at rest.
    VXDThumbSlider fader (&gui, 39, vexel_test::TestPicture (19, 20, juce::Colours::white),
                          vexel_test::TestPicture (19, 20, thumb), vexel_test::TestPicture (19, 20, juce::Colours::blue));
    fader.setSize (19, 200);
    // Takes a new snapshot for each call, so it shows the state after the latest echo.
    const auto column = [&fader] (int y) {
        return fader.createComponentSnapshot (fader.getLocalBounds(), true, 1.0f).getPixelAt (9, y);
    };
    gui.Echo (39, 0.0f);
    // The 20-pixel thumb keeps its centre 20 pixels from either end of the 200-pixel fader. At 0
    // it covers 170 to 189, and at 1 it starts at 10, which leaves a travel of 160.
    EXPECT_EQ (fader.GetThumbTop(), 170);
    EXPECT_EQ (column (169).getAlpha(), 0);
    EXPECT_EQ (column (170), thumb);
    EXPECT_EQ (column (189), thumb);
    EXPECT_EQ (column (190).getAlpha(), 0);
    gui.Echo (39, 1.0f);
    EXPECT_EQ (column (10), thumb);
    EXPECT_EQ (column (9).getAlpha(), 0);
    EXPECT_TRUE (fader.hitTest (0, 0));

    // Dragging up raises the value, as on every knob.
    MouseEvents mouse (fader);
    gui.Echo (39, 0.0f);
    fader.mouseDown (mouse.Press (9, 150));
    // The press lands above the thumb, but the value does not jump to it. The 50 pixels moved
    // count against the knobs' 250, giving 0.2, and not against the 160 pixels of thumb travel.
    fader.mouseDrag (mouse.Drag (9, 100));
    fader.mouseUp (mouse.Release (9, 100));
    EXPECT_FLOAT_EQ (gui.writes.back().value, 0.2f);
}

TEST_F (KnobFamilyTest, TheMixerAndEffectFadersCarryTheirOwnThumbs)
{
    // Neither slider is handed any pictures, so the sizes checked are those of the thumbs that
    // each class picks for itself.
    VXDMixerVolumeSlider volume (&gui, 39);
    EXPECT_EQ (volume.GetShownThumb().getWidth(), 19);
    EXPECT_EQ (volume.GetShownThumb().getHeight(), 38);
    VXDFxDryWetSlider dryWet (&gui);
    EXPECT_EQ (dryWet.GetParameterId(), NJKnob::noParameter);
    EXPECT_EQ (dryWet.GetShownThumb().getWidth(), 15);
    EXPECT_EQ (dryWet.GetShownThumb().getHeight(), 20);
    // The effect fader is made without a parameter, so its listener has to be registered when the
    // id is given later.
    dryWet.SetParameterId (346);
    EXPECT_EQ (gui.messenger.CountParameterListener (346, &dryWet), 1);
}
