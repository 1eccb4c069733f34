/*
 * Checks, one behaviour at a time, how the panel's knobs, keys, screen and jog wheel answer the
 * user and the engine. Input arrives as clicks and mouse events, as parameter echoes and kernel
 * messages sent through the recording interface, or as GUI messages handed straight to a section.
 * The results are read from the component's own state and from the writes and messages the
 * interface recorded. Starting values are generally stored before a component is built, because it
 * takes its first state from them, and a click sent with triggerClick takes effect only once the
 * message loop has run.
 */
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithMultipleString.h"
#include "VXD/commands/NJKernelMessage.h"
#include "VXD/gui/panel/VXDEraseButton.h"
#include "VXD/gui/panel/VXDInstrumentEditSection.h"
#include "VXD/gui/panel/VXDInstrumentSelector.h"
#include "VXD/gui/panel/VXDKnobParameterComp.h"
#include "VXD/gui/panel/VXDLcdScreenComponent.h"
#include "VXD/gui/panel/VXDPatternRecallSection.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/parameters/ParameterId.h"

#include "VXD/gui/panel/VXDInstrumentSelectSection.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/PaintAllocations.h"
#include "tests/support/RecordingGuiInterface.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace NORVELL_VEXEL;
using vexel_test::MouseEvents;
namespace P = ParameterIds;

namespace
{
// The member order matters: the toolkit is created before the interface and destroyed after it,
// and both outlive the components, which are locals of the test bodies.
class PanelSectionTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;

    PanelSectionTest()
    {
        // A knob's assignment is stored at 770 + 16 * knob + track, so knob 1 of track 3 is 789
        // and the last, knob 2 of track 15, is 817. The value is the parameter's id for track 0,
        // or -1 for no parameter.
        for (int id = 770; id < 818; ++id)
            gui.values[id] = -1.0f;
    }

    // The writes keep the order in which they were made, and the result is empty if the id was
    // never written. Tests therefore assert the size before they index it.
    std::vector<vexel_test::RecordingGuiInterface::Write> WritesOf (int id) const
    {
        std::vector<vexel_test::RecordingGuiInterface::Write> found;
        for (const auto& w : gui.writes)
            if (w.id == id)
                found.push_back (w);
        return found;
    }

    // Kind 2 carries the panel lights and kind 3 the screen texts. The first word is the header,
    // with the message's code in its low half.
    void Kernel (int kind, const std::vector<uint32_t>& words)
    {
        gui.messenger.DispatchKernelMessage (kind, std::make_unique<NJKernelMessage> (words.data(), (uint32_t) words.size()));
    }
    // Light 33 turned on becomes 0x01210253: the id from bit 16, the state in bit 24.
    void Light (int id, bool on) { Kernel (2, { 0x253u | (uint32_t) id << 16 | (on ? 1u : 0u) << 24 }); }
    // triggerClick only posts the click, so nothing has been written until the loop has run. Calls
    // made directly on a component need no pump.
    static void Pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }
};
} // namespace

// Follows one parameter from knob 0 to knob 1 of the same track. A parameter may sit on one knob
// of a track only, so the menu choice has to make two writes: the new assignment and the clearing
// of the old one.
TEST_F (PanelSectionTest, AssigningVolumeToAKnobWritesItsBaseIdAndClearsTheKnobThatHeldIt)
{
    gui.values[773] = 39.0f; // knob 0 of track 3 holds the volume
    VXDVexelKnobParameterComp group (&gui);
    group.setSize (835, 400);
    // Half 0 shows tracks 0 to 7, which makes column 3 track 3.
    gui.Echo (P::shownInstrumentHalf, 0.0f);
    group.Refresh();
    auto& column = group.GetColumn (3);
    // The stored base id 39 plus track 3 gives parameter 42. The knob also follows a second id,
    // 3222, for its motion.
    EXPECT_EQ (column.GetKnob (0).GetParameterId(), 42);
    EXPECT_EQ (column.GetKnob (0).GetMotionParameterId(), 3222);
    EXPECT_EQ (column.GetKnob (1).GetParameterId(), NJKnob::noParameter);
    EXPECT_EQ (column.GetNameButton (1).getButtonText(), "--") << "an unassigned knob";
    EXPECT_EQ (column.GetNameButton (0).getButtonText(), "Volume");

    // Item 12 is the volume. What is written is the base id 39 and not the track's own 42.
    column.MenuChosen (1, 12);
    ASSERT_EQ (WritesOf (789).size(), 1u);
    EXPECT_EQ (WritesOf (789)[0].value, 39.0f);
    ASSERT_EQ (WritesOf (773).size(), 1u);
    EXPECT_EQ (WritesOf (773)[0].value, -1.0f);
    EXPECT_EQ (column.GetKnob (0).GetParameterId(), NJKnob::noParameter);
    EXPECT_EQ (column.GetKnob (1).GetMotionParameterId(), 3222);
    // The assignment's echo reaches the group through the section.
    group.AssignKnobParameter (3, 1, 39);
    EXPECT_EQ (column.GetKnob (1).GetParameterId(), 42);
    EXPECT_EQ (column.GetNameButton (1).getButtonText(), "Volume");
    // Track 11 belongs to the other half, so its assignment must not land in column 3, which would
    // be its place there.
    group.AssignKnobParameter (11, 1, 39);
    EXPECT_EQ (group.GetColumn (3).GetTrack(), 3) << "track 12 is not in the bank shown";
}

TEST_F (PanelSectionTest, TheSendsGetTheirShapeAndTheMenuTicksTheAssignment)
{
    VXDVexelKnobParameterComp group (&gui);
    auto& column = group.GetColumn (0);
    column.MenuChosen (2, 9);
    EXPECT_DOUBLE_EQ (column.GetKnob (2).GetLaw().GetShape(), 0.3) << "Aux1";
    column.MenuChosen (2, 10);
    EXPECT_DOUBLE_EQ (column.GetKnob (2).GetLaw().GetShape(), 0.3) << "Aux2";
    // Item 7 is the cutoff. The knob has just been an aux send, so its shape has to go back to 1.0
    // and not keep the send's 0.3.
    column.MenuChosen (2, 7);
    EXPECT_DOUBLE_EQ (column.GetKnob (2).GetLaw().GetShape(), 1.0);
    // 802 is knob 2 of track 0 and 191 the cutoff's base id; the menu should tick the item that
    // matches this stored value.
    gui.values[802] = 191.0f;
    auto menu = column.BuildMenu (2);
    bool cutoffTicked = false;
    int items = 0;
    // Without the recursive flag the iterator stays on the top level, so the twelve items counted
    // below include none from a submenu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Separators, headers and submenu entries have no positive id, so only items that can be
        // chosen are counted.
        if (item.itemID > 0)
            ++items;
        if (item.itemID == 7)
            cutoffTicked = item.isTicked;
        EXPECT_NE (item.text, "FX 1") << "an empty insert has no submenu";
    }
    EXPECT_TRUE (cutoffTicked);
    EXPECT_EQ (items, 12);
}

// The small model has a single column that follows the selected drum. While 3849 is on, the first
// two knobs leave their stored assignments for the ids 3121 and 3122; once it is off, the
// assignments must return unharmed.
TEST_F (PanelSectionTest, TheSmallGroupsModeButtonsPutFixedPairsOnTheFirstTwoKnobs)
{
    gui.values[P::controllerModel] = 1.0f;
    gui.values[770 + 2] = 143.0f;
    gui.values[786 + 2] = 159.0f;
    // The selection is a fraction of 15, so this is drum 2, and the stored base ids 143 and 159
    // become 145 and 161.
    gui.values[P::selectedDrum] = 2.0f / 15.0f;
    VXDVexelMiniKnobParameterComp group (&gui);
    auto& column = group.GetColumn (0);
    EXPECT_EQ (column.GetTrack(), 2);
    group.Refresh();
    EXPECT_EQ (column.GetKnob (0).GetParameterId(), 145);

    gui.values[3849] = 1.0f;
    gui.values[P::selectedLiveEffect] = 4.0f;
    gui.Echo (3849, 1.0f);
    EXPECT_EQ (column.GetKnob (0).GetParameterId(), 3121);
    EXPECT_EQ (column.GetKnob (1).GetParameterId(), 3122);
    EXPECT_EQ (column.GetAssignedParameter (0), 73) << "the pair the live effect names";
    // Knob 1 must now listen to the id it was switched to, not to its former parameter 161.
    gui.Echo (3122, 0.8f);
    EXPECT_NEAR (column.GetKnob (1).getValue(), 0.8, 0.01);
    gui.values[3849] = 0.0f;
    gui.Echo (3849, 0.0f);
    EXPECT_EQ (column.GetKnob (0).GetParameterId(), 145) << "the stored assignment comes back";
    EXPECT_EQ (column.GetKnob (1).GetParameterId(), 161);
    // Takes the drum's index itself, unlike the parameter, which holds a fraction.
    group.SetSelectedDrum (7);
    EXPECT_EQ (column.GetTrack(), 7);
}

// Each encoder's id is its base id plus the drum: the volume is 39 + 5 = 44 and the cutoff 191 + 5
// = 196. The motion ids move along in the same way.
TEST_F (PanelSectionTest, TheEditSectionFollowsTheSelectedDrumAndShowsItsMirrors)
{
    gui.values[P::selectedDrum] = 5.0f / 15.0f;
    VXDInstrumentEditSection section (&gui, nullptr, 0);
    section.setSize (375, 70);
    using E = InstrumentEditBindings;
    const struct
    {
        E::Encoder encoder;
        int parameter, motion;
    } drum5[] = { { E::volume, 44, 3224 }, { E::pan, 62, 3240 },      { E::aux1, 78, 3256 },
                  { E::aux2, 94, 3272 },   { E::cutoff, 196, 3192 }, { E::reso, 212, 3208 } };
    for (const auto& row : drum5)
    {
        EXPECT_EQ (section.GetEncoder (row.encoder).GetParameterId(), row.parameter);
        EXPECT_EQ (section.GetEncoder (row.encoder).GetMotionParameterId(), row.motion);
        EXPECT_EQ (section.GetEncoder (row.encoder).getPosition(), E::TopLeft (row.encoder));
    }
    EXPECT_DOUBLE_EQ (section.GetEncoder (E::aux2).GetLaw().GetShape(), 0.3);
    gui.Echo (P::selectedDrum, 0.0f);
    EXPECT_EQ (section.GetEncoder (E::volume).GetParameterId(), 39);
    // Whatever the drum change wrote is dropped, so that the empty list checked further down
    // speaks for the 3117 echo alone.
    gui.writes.clear();
    const double pan = section.GetEncoder (E::pan).getValue();
    // 3117 is neither the encoder's parameter 39 nor drum 5's motion id 3224, yet it has to move
    // the volume. Showing a mirrored value must not write it back, or the engine would receive its
    // own change as an edit.
    gui.Echo (3117, 0.9f);
    EXPECT_NEAR (section.GetEncoder (E::volume).getValue(), 0.9, 0.01);
    EXPECT_EQ (section.GetEncoder (E::pan).getValue(), pan) << "only the volume encoder moves";
    EXPECT_TRUE (gui.writes.empty());
    // 16/15 would be drum 16. The section ignores it and stays on drum 0, whose volume is 39.
    gui.Echo (P::selectedDrum, 16.0f / 15.0f);
    EXPECT_EQ (section.GetEncoder (E::volume).GetParameterId(), 39) << "a drum past 15 changes nothing";
}

TEST_F (PanelSectionTest, TheEraseKeysSwitchEraseAndCopyModeAsEachModelDoes)
{
    // On model 0 any value but 0 lights the key and a click returns to 0; from 0 the click writes
    // 1, or 2 if the pad mode is 1. On model 1 only the value 1 lights the key, so 2 counts as off
    // and a click turns it into 1.
    const struct
    {
        int model;
        float padMode, before, written;
        bool litBefore;
    } table[] = { { 0, 0.0f, 0.0f, 1.0f, false }, { 0, 1.0f, 0.0f, 2.0f, false }, { 0, 1.0f, 2.0f, 0.0f, true },
                  { 0, 0.0f, 1.0f, 0.0f, true },  { 1, 0.0f, 0.0f, 1.0f, false }, { 1, 0.0f, 2.0f, 1.0f, false },
                  { 1, 0.0f, 1.0f, 0.0f, true } };
    for (const auto& row : table)
    {
        gui.values[P::controllerModel] = (float) row.model;
        gui.values[P::shift] = row.padMode;
        gui.values[P::erase] = row.before;
        gui.writes.clear();
        // Built anew for each row, after the model and the values are set, since the lit state is
        // read without any echo.
        auto button = CreateEraseButton (&gui, P::erase);
        EXPECT_EQ (button->getToggleState(), row.litBefore) << row.model << " " << row.before;
        // Calling the handler directly is synchronous, so the write can be checked at once.
        button->buttonClicked (button.get());
        ASSERT_EQ (WritesOf (P::erase).size(), 1u);
        EXPECT_EQ (WritesOf (P::erase)[0].value, row.written) << row.model << " " << row.before;
        EXPECT_TRUE (WritesOf (P::erase)[0].notify);
    }
}

TEST_F (PanelSectionTest, AnEraseKeyHeldForTwoSecondsIsNoClick)
{
    VXDEraseButton button (&gui, P::erase);
    button.setSize (39, 28);
    MouseEvents mouse (button);
    button.mouseDown (mouse.Press (10, 10));
    EXPECT_TRUE (button.IsHoldTimerRunning());
    // Calls the timer by hand in place of waiting two seconds.
    button.timerCallback();
    button.mouseUp (mouse.Release (10, 10));
    // A click may be posted and arrive late. Without this turn of the loop the empty list would
    // prove nothing.
    Pump();
    EXPECT_TRUE (WritesOf (P::erase).empty());
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal) << "the held key is let go";
    button.mouseDown (mouse.Press (10, 10));
    button.mouseUp (mouse.Release (10, 10));
    EXPECT_FALSE (button.IsHoldTimerRunning()) << "a quick release stops the hold timer";
}

// Follows a selection from the click to the engine's answer. A click sends a request, the message
// about it decides whether the new choice is shown or held pending, and an echo confirms it.
// Lights and erase mode then override the keys for a time.
TEST_F (PanelSectionTest, ThePatternRecallSectionSelectsBanksAndPatternsAndFollowsTheEngine)
{
    gui.values[P::currentBank] = 0.0f;
    gui.values[P::currentPattern] = 0.0f;
    VXDVexelPatternRecallSection section (&gui, nullptr, 0, nullptr, nullptr);
    section.setSize (275, 230);
    EXPECT_TRUE (section.GetBankButton (0).getToggleState());
    EXPECT_TRUE (section.GetPatternButton (0).getToggleState());

    section.GetBankButton (2).triggerClick();
    Pump();
    ASSERT_EQ (WritesOf (P::nextBankSelection).size(), 1u);
    EXPECT_EQ (WritesOf (P::nextBankSelection)[0].value, 2.0f);
    section.GetPatternButton (5).triggerClick();
    Pump();
    ASSERT_EQ (gui.messages.size(), 1u);
    EXPECT_EQ (gui.messages[0].type, NJGuiMessageType::selectPattern);
    // The pattern comes first and the bank second. Bank 2 is the one clicked just before, although
    // the engine still reports bank 0.
    EXPECT_EQ (gui.messages[0].ints, (std::vector<int> { 5, 2 }));
    EXPECT_FALSE (gui.messages[0].synchronous);

    // The selection on its way to the engine, with the transport stopped: shown at once.
    NJGuiMessage selection (2, 0);
    selection.SetInt (0, 5);
    selection.SetInt (1, 2);
    // The interface only recorded the click's message, so the test delivers the equivalent one
    // itself.
    section.guiMessageReceived (NJGuiMessageType::selectPattern, &selection);
    EXPECT_TRUE (section.GetBankButton (2).getToggleState());
    EXPECT_FALSE (section.GetBankButton (0).getToggleState());
    EXPECT_TRUE (section.GetPatternButton (5).getToggleState());
    EXPECT_FALSE (section.GetPatternButton (0).getToggleState());

    // Playing, without instant switch: pending until the engine confirms.
    gui.values[P::play] = 1.0f;
    selection.SetInt (0, 9);
    selection.SetInt (1, -1);
    section.guiMessageReceived (NJGuiMessageType::selectPattern, &selection);
    EXPECT_TRUE (section.GetPatternButton (5).getToggleState());
    EXPECT_EQ (section.GetChoice().PendingPattern(), 9);
    // The bank is stored first because the echo below carries the pattern alone.
    gui.values[P::currentBank] = 2.0f;
    gui.Echo (P::currentPattern, 9.0f);
    EXPECT_TRUE (section.GetPatternButton (9).getToggleState());
    EXPECT_FALSE (section.GetPatternButton (5).getToggleState());

    // Light 20 is pattern key 20 - 16 = 4.
    Light (20, true);
    EXPECT_TRUE (section.GetPatternButton (4).getToggleState()) << "lights 16-31 drive the pattern keys";
    // The bank keys' lights start at 32, which makes 33 bank 1.
    Light (33, true);
    EXPECT_TRUE (section.GetBankButton (1).getToggleState());
    Light (45, true);
    EXPECT_TRUE (section.GetRecallButton().getToggleState());

    gui.Echo (P::erase, 1.0f);
    for (int p = 0; p < 16; ++p)
        EXPECT_TRUE (section.GetPatternButton (p).getToggleState()) << p;
    gui.Echo (P::erase, 0.0f);
    // Leaving erase mode lights the chosen pattern alone. Key 4, lit by light 20 before, ends up
    // dark, so the keys are set from the choice and not from the lights they had.
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ (section.GetPatternButton (p).getToggleState(), p == 9) << p;

    EXPECT_FALSE (section.hitTest (140, 110)) << "the middle of the circle lets clicks through";
    // A key's bounds are relative to the section, so its centre can go to the section's hitTest as
    // it is.
    const auto at = section.GetPatternButton (4).getBounds().getCentre();
    EXPECT_TRUE (section.hitTest (at.x, at.y));
}

// A click writes song mode 1, the echo lights the key and Refresh puts it out. The factory is
// called after the model is stored, so that each pass gets its own model's section.
TEST_F (PanelSectionTest, TheRecallKeySwitchesSongModeOnBothModels)
{
    for (const int model : { 0, 1 })
    {
        gui.values[P::controllerModel] = (float) model;
        gui.values[P::songMode] = 0.0f;
        gui.writes.clear();
        auto section = CreatePatternRecallSection (&gui, nullptr, 0, nullptr, nullptr);
        section->setSize (275, 230);
        section->GetRecallButton().triggerClick();
        Pump();
        ASSERT_EQ (WritesOf (P::songMode).size(), 1u) << model;
        EXPECT_EQ (WritesOf (P::songMode)[0].value, 1.0f);
        gui.Echo (P::songMode, 1.0f);
        EXPECT_TRUE (section->GetRecallButton().getToggleState());
        section->Refresh();
        EXPECT_FALSE (section->GetRecallButton().getToggleState()) << "a new kit switches it off";
    }
}

TEST_F (PanelSectionTest, TheScreenShowsKernelTextsImportResultsAndScreenMessages)
{
    VXDLcdScreenComponent screen (&gui, nullptr);
    screen.setSize (170, 41);
    EXPECT_TRUE (screen.GetLine (0).getText().startsWith ("Vexel "));
    EXPECT_EQ (screen.GetLine (0).getName(), "Screen");

    const char text[] = "Analog Heat\nPattern A1";
    // The length counts the text without its closing zero: 11 + 1 + 10 = 22 bytes, which makes the
    // header 0x00160353.
    std::vector<uint32_t> words { 0x353u | (uint32_t) (sizeof (text) - 1) << 16 };
    for (size_t i = 0; i < sizeof (text); i += 4)
    {
        uint32_t w = 0;
        // The array has 23 bytes with its closing zero, so the sixth word takes only three of them
        // and the limit keeps the copy inside the array. The word starts at zero, which pads the
        // rest.
        std::memcpy (&w, text + i, std::min<size_t> (4, sizeof (text) - i));
        words.push_back (w);
    }
    Kernel (3, words);
    EXPECT_EQ (screen.GetLine (0).getText(), "Analog Heat");
    // The line feed in the text splits it over the screen's two lines.
    EXPECT_EQ (screen.GetLine (1).getText(), "Pattern A1");
    // A count past the words the message carries: only its words are read.
    Kernel (3, { 0x353u | 250u << 16, 0x44434241u });
    // On a little-endian machine the word 0x44434241 lies in memory as the letters A, B, C, D. The
    // header promised 250 bytes where only four follow.
    EXPECT_EQ (screen.GetLine (0).getText(), "ABCD");

    NJGuiMessage rex (1, 0);
    rex.SetInt (0, 5);
    screen.guiMessageReceived (NJGuiMessageType::rexImportResult, &rex);
    EXPECT_EQ (screen.GetLine (0).getText(), "Import Rex Error");
    EXPECT_EQ (screen.GetLine (1).getText(), "File not Supported...");

    NJGuiMessageWithMultipleString marked (juce::StringArray ("Load Kit"), 1, 0);
    // An integer of 1 puts the mark in front of the text; the long text below leaves its integer
    // unset and gets none.
    marked.SetInt (0, 1);
    screen.guiMessageReceived (NJGuiMessageType::screenText, &marked);
    EXPECT_EQ (screen.GetLine (0).getText(), ">Load Kit");

    NJGuiMessageWithMultipleString longText (juce::StringArray ("A project name far too long"), 1, 0);
    screen.guiMessageReceived (NJGuiMessageType::screenText, &longText);
    // A line holds 16 characters. A longer text is cut there and starts to scroll.
    EXPECT_EQ (screen.GetLine (0).getText(), "A project name f");
    EXPECT_TRUE (screen.GetLine (0).IsScrolling());
    EXPECT_EQ (screen.GetLine (0).GetInterval(), 500);
    // Stepping by hand stands in for the timer. The window on the text moves on by one character,
    // and after the first rest of 500 the interval drops to 180.
    screen.GetLine (0).Step();
    EXPECT_EQ (screen.GetLine (0).getText(), " project name fa");
    EXPECT_EQ (screen.GetLine (0).GetInterval(), 180);

    screen.SetBackdrop (true);
    EXPECT_EQ (screen.GetLine (0).findColour (juce::Label::textColourId), juce::Colours::black.withAlpha (0.8f));
}

// The wheel has three duties: showing the engine's position, writing its push button in the way
// the current mode asks, and turning its own picture during a drag. The parts of the test build on
// one another, so the step of 7 left by the tune offset is where the drag starts.
TEST_F (PanelSectionTest, TheJogWheelFollowsTheEngineAndPushesAndReleasesItsButton)
{
    VXDInstrumentSelector wheel (&gui, nullptr);
    EXPECT_EQ (wheel.GetShownStep(), 1) << "1/46 rounds to the first step";
    gui.Echo (P::jogWheel, -1.0f);
    EXPECT_EQ (wheel.GetShownStep(), 22);
    gui.Echo (P::jogWheel, 46.0f);
    EXPECT_EQ (wheel.GetShownStep(), 0);
    gui.Echo (P::tuneOffset, 7.0f);
    EXPECT_EQ (wheel.GetShownStep(), 7);

    MouseEvents mouse (wheel);
    gui.values[P::jogWheelMode] = 1.0f;
    wheel.mouseDown (mouse.Press (40, 40));
    wheel.mouseUp (mouse.Release (40, 40));
    ASSERT_EQ (WritesOf (P::jogWheelPush).size(), 2u);
    EXPECT_EQ (WritesOf (P::jogWheelPush)[0].value, 1.0f);
    EXPECT_EQ (WritesOf (P::jogWheelPush)[1].value, 0.0f);

    // A drag turns the picture only, and the push is released after it.
    gui.writes.clear();
    wheel.mouseDown (mouse.Press (40, 40));
    wheel.mouseDrag (mouse.Drag (40, 55));
    // Moving 15 pixels down turns the picture from step 7 to 6; the 25 pixels back up give a
    // single step as well, to 7.
    EXPECT_EQ (wheel.GetShownStep(), 6);
    wheel.mouseDrag (mouse.Drag (40, 30));
    EXPECT_EQ (wheel.GetShownStep(), 7);
    wheel.mouseUp (mouse.Release (40, 30));
    const auto pushes = WritesOf (P::jogWheelPush);
    ASSERT_EQ (pushes.size(), 2u);
    EXPECT_EQ (pushes[1].value, 0.0f);
    EXPECT_EQ (gui.writes.size(), 2u) << "nothing but the push and its release";

    gui.values[P::jogWheelMode] = 3.0f;
    gui.writes.clear();
    wheel.mouseDown (mouse.Press (40, 40));
    wheel.mouseUp (mouse.Release (40, 40));
    ASSERT_EQ (WritesOf (P::jogWheelPush).size(), 2u) << "mode 3 is released as it is pushed";
    // In mode 5 the button does nothing, so neither the press nor the release may write.
    gui.values[P::jogWheelMode] = 5.0f;
    gui.writes.clear();
    wheel.mouseDown (mouse.Press (40, 40));
    wheel.mouseUp (mouse.Release (40, 40));
    EXPECT_TRUE (gui.writes.empty());

    // Shift: pushed in select mode, the pad mode put back.
    gui.values[P::jogWheelMode] = 0.0f;
    gui.values[P::shift] = 0.0f;
    const int shift = juce::ModifierKeys::shiftModifier | MouseEvents::left;
    wheel.mouseDown (mouse.Press (40, 40, shift));
    wheel.mouseUp (mouse.Release (40, 40, shift));
    // The order counts: the pad mode goes to 1 without a notification, then comes the push, and
    // the last write is a 0. The old pad mode has to be back at the end, or a single shifted click
    // would leave the panel in select mode.
    ASSERT_EQ (gui.writes.size(), 3u);
    EXPECT_EQ (gui.writes[0].id, P::shift);
    EXPECT_EQ (gui.writes[0].value, 1.0f);
    EXPECT_FALSE (gui.writes[0].notify);
    EXPECT_EQ (gui.writes[1].id, P::jogWheelPush);
    EXPECT_EQ (gui.writes[2].value, 0.0f);
    EXPECT_EQ (gui.values[P::shift], 0.0f);
}

TEST_F (PanelSectionTest, PaintingTheSectionsOwnPartsAllocatesNothing)
{
    VXDVexelInstrumentSelectSection section (&gui, nullptr, 0);
    section.setSize (890, 370);
    MouseEvents mouse (section);
    // The hover line is drawn only for a pointer over the section, so the pointer is placed before
    // the section's paint is measured.
    section.mouseMove (mouse.Hover (250.0f, 120.0f));
    auto& column = section.GetKnobGroup().GetColumn (0);
    column.GetNameButton (0).setButtonText ("Resonance");
    // Drum 2 is selected so that the list below covers a selected instrument button, 2, and an
    // unselected one, 3.
    gui.Echo (P::selectedDrum, 2.0f / 15.0f);
    struct Painted
    {
        const char* name;
        juce::Component* component;
    } painted[] = { { "hover line", &section },
                    { "name button", &column.GetNameButton (0) },
                    { "instrument button", &section.GetInstrumentButton (2) },
                    { "instrument button, off", &section.GetInstrumentButton (3) } };
    for (const auto& p : painted)
    {
        int draws = 0;
        EXPECT_EQ (vexel_test::AllocationsOfPaint (*p.component, draws), 0u) << p.name;
        // A part that painted nothing would also allocate nothing; counting the draws rules out
        // that empty success.
        EXPECT_GT (draws, 0) << p.name << " draws something";
    }
}

TEST_F (PanelSectionTest, AnInsertWithAnEffectOffersItsAutomatableKnobsInTheMenu)
{
    // Every effect kind a slot offers: its submenu holds the dry/wet item and
    // exactly the kind's automatable knobs, named by the editor interface.
    VXDVexelKnobParameterComp group (&gui);
    auto& column = group.GetColumn (2);
    for (const int kind : { 10, 23, 24, 28, 30, 32, 34, 40, 63, 88, 92, 99 })
    {
        // The parameter holds the kind less 22: kind 23 is stored as 1, and the 0 given to insert
        // 2 is kind 22, the empty effect. The added 2 is the track.
        gui.values[P::insertEffect1Kind + 2] = (float) (kind - 22);
        gui.values[P::insertEffect2Kind + 2] = 0.0f; // the empty effect
        gui.values[786 + 2] = 336.0f; // knob 1 holds insert 1's second knob (a base id of track 0)
        // Insert 1 has twelve knob ids for each track from 335 on, so those of track 2 start at
        // 335 + 24 = 359. The menu has to ask for the names of its own track, not of track 0.
        for (int k = 0; k < 12; ++k)
            gui.names[335 + 24 + k] = "FX knob " + juce::String (k);
        const auto menu = column.BuildMenu (1);
        int effectItems = 0;
        bool hasFx1 = false, hasFx2 = false, secondTicked = false;
        // Here the iterator does descend into submenus, since the effect's knobs are listed in
        // one.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();
            hasFx1 = hasFx1 || item.text == "FX 1";
            hasFx2 = hasFx2 || item.text == "FX 2";
            // Item 101 + k stands for the effect's knob k. Item 112 is counted but left out of the
            // name check.
            if (item.itemID >= 101 && item.itemID <= 112)
            {
                ++effectItems;
                if (item.itemID == 102)
                    secondTicked = item.isTicked;
                if (item.itemID < 112)
                {
                    EXPECT_EQ (item.text, "FX knob " + juce::String (item.itemID - 101)) << kind;
                }
            }
        }
        int automatable = 0;
        for (int k = 0; k < GetEffectKnobCount (kind, true); ++k)
            automatable += IsEffectKnobAutomatable (kind, k) ? 1 : 0;
        EXPECT_EQ (hasFx1, GetEffectKnobCount (kind, true) > 0) << kind;
        EXPECT_FALSE (hasFx2) << "insert 2 is empty";
        if (hasFx1)
        {
            EXPECT_EQ (effectItems, automatable + 1) << kind;
            // The stored 336 is knob 1, thus item 102. If the kind cannot automate that knob the
            // item is absent, and no tick is expected although the assignment is still stored.
            EXPECT_EQ (secondTicked, IsEffectKnobAutomatable (kind, 1)) << kind;
        }
    }
}
