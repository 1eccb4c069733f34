// The main and transport sections of the controller panel: what the tempo
// knob, TAP and the transport keys write, how they show the engine's state
// back, where they lie on each model, and random input.

#include "VXD/commands/NJKernelMessage.h"
#include "VXD/gui/panel/MainSectionRules.h"
#include "VXD/gui/panel/PanelSectionLayout.h"
#include "VXD/gui/panel/TransportRules.h"
#include "VXD/gui/panel/VXDMainPanel.h"
#include "VXD/gui/panel/VXDMainSection.h"
#include "VXD/gui/shell/ContentServices.h"
#include "VXD/parameters/ParameterId.h"

#include "PanelSectionTest.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/PaintAllocations.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <random>

using namespace NORVELL_VEXEL;
using vexel_test::MouseEvents;
namespace P = ParameterIds;

namespace
{
// Tests the main section on its own, without a panel around it. The base fixture supplies the
// recording gui and the helpers that click, send lights and filter the writes by parameter.
class MainTransportTest : public vexel_test::PanelSectionTest
{
protected:
    // The model is stored first because the section is built for whatever model the gui reports.
    // With no panel to place it, the section gets its bounds here from the same table the panel is
    // checked against further down. A null result is passed on for the test to report.
    std::unique_ptr<VXDMainSection> Make (int model)
    {
        gui.values[P::controllerModel] = (float) model;
        auto section = CreateMainSection (&gui, nullptr, 0);
        if (section != nullptr)
            section->setBounds (PanelSectionLayout::Bounds (model, PanelSectionLayout::mainSection));
        return section;
    }
};
} // namespace

TEST (TransportRulesTest, PlayPauseStartsOrResumesAndPausesOnlyWhilePlaying)
{
    // A state between the whole numbers is cut down, so 1.5 counts as playing and the key writes
    // 2, a pause. Both stopped and paused lead to 1.
    const struct
    {
        float state, written;
    } cases[] = { { 0.0f, 1.0f }, { 1.0f, 2.0f }, { 2.0f, 1.0f }, { 1.5f, 2.0f } };
    for (const auto& c : cases)
        EXPECT_EQ (TransportRules::PlayPauseWrite (c.state), c.written) << "from " << c.state;
}

TEST (TransportRulesTest, EachStateLightsItsKeysAndPauseKeepsThePlayKey)
{
    EXPECT_TRUE (TransportRules::KeysFor (0).stopOn);
    EXPECT_EQ (TransportRules::KeysFor (0).playOn, std::optional<bool> (false));
    EXPECT_FALSE (TransportRules::KeysFor (1).stopOn);
    EXPECT_EQ (TransportRules::KeysFor (1).playOn, std::optional<bool> (true));
    EXPECT_FALSE (TransportRules::KeysFor (2).stopOn);
    // An empty value is not the same as false: it means the play key is left as it is. That keeps
    // it lit when playing turns to paused, and lets the engine blink it.
    EXPECT_FALSE (TransportRules::KeysFor (2).playOn.has_value());
}

TEST (TransportRulesTest, TheRecordMenuTicksTheModeAndOnlyTheOtherItemWrites)
{
    const MenuItems quantisedMenu = TransportRules::RecordMenu (1.0f);
    ASSERT_EQ (quantisedMenu.items.size(), 2u);
    EXPECT_EQ (quantisedMenu.items[0].text, "Record quantized");
    EXPECT_EQ (quantisedMenu.items[1].text, "Record unquantized");
    // The ids start at 1, one above the index in the list, because 0 is kept for a dismissed menu.
    // Id 1 stands for a stored value of 1 and id 2 for a stored value of 0.
    EXPECT_EQ (quantisedMenu.TickedId(), 1);
    EXPECT_EQ (TransportRules::RecordMenu (0.0f).TickedId(), 2);
    // The second argument is the stored mode. Choosing the item that already matches it gives no
    // value at all, so the caller has nothing to write.
    EXPECT_FALSE (TransportRules::RecordMenuWrite (1, 1.0f).has_value()) << "the ticked item writes nothing";
    EXPECT_EQ (TransportRules::RecordMenuWrite (2, 1.0f), std::optional<float> (0.0f));
    EXPECT_EQ (TransportRules::RecordMenuWrite (1, 0.0f), std::optional<float> (1.0f));
    EXPECT_FALSE (TransportRules::RecordMenuWrite (2, 0.0f).has_value());
    EXPECT_FALSE (TransportRules::RecordMenuWrite (0, 0.0f).has_value()) << "dismissed";
}

TEST (MainSectionRulesTest, TheKnobSetsTheTempoOrNudgesItInShiftMode)
{
    // The arguments are the knob's new value, its old value, the pad mode and the current nudge.
    // Outside shift mode the new value goes through unchanged.
    const auto set = MainSectionRules::KnobTurned (0.7f, 0.5f, 0.0f, 0.3f);
    EXPECT_EQ (set.id, P::tempo);
    EXPECT_FLOAT_EQ (set.value, 0.7f);
    EXPECT_TRUE (set.notify);
    const auto nudge = MainSectionRules::KnobTurned (0.7f, 0.5f, 1.0f, 0.3f);
    EXPECT_EQ (nudge.id, P::tempoNudge);
    // In shift mode the distance turned counts, not the place reached: 0.7 - 0.5 = 0.2, scaled by
    // 0.24 to 0.048 and added to the nudge of 0.3, gives 0.348.
    EXPECT_FLOAT_EQ (nudge.value, 0.3f + 0.2f * 0.24f);
    EXPECT_EQ (MainSectionRules::KnobTurned (0.7f, 0.5f, 2.0f, 0.3f).id, P::tempo) << "only pad mode 1 is shift";
}

TEST (MainSectionRulesTest, TapTapsTheTempoOrTogglesTheMetronome)
{
    // The first argument is the shift state and the second the metronome's current value. A plain
    // tap ignores the latter and writes 1, without notifying.
    const auto tap = MainSectionRules::TapClicked (0.0f, 0.0f);
    EXPECT_EQ (tap.id, P::tapTempo);
    EXPECT_EQ (tap.value, 1.0f);
    EXPECT_FALSE (tap.notify);
    EXPECT_EQ (MainSectionRules::TapClicked (1.0f, 0.0f).value, 1.0f);
    // In shift mode the value written is the opposite of the metronome's current one, so 0 gives 1
    // and 1 gives 0.
    EXPECT_EQ (MainSectionRules::TapClicked (1.0f, 0.0f).id, P::metronome);
    EXPECT_EQ (MainSectionRules::TapClicked (1.0f, 1.0f).value, 0.0f);
}

TEST (MainSectionRulesTest, TheLayoutTablePutsEachElementWhereTheModelHasIt)
{
    // The numbers are spelled out here because the placement tests below compare against these
    // same functions and would not notice a changed table. Each position is relative to its
    // parent: on the small model the record key at (52, 0) lies in a transport at (0, 50) within a
    // section at (11, 0), which puts it at (63, 50) on the panel.
    EXPECT_EQ (MainSectionRules::TransportBounds (0), juce::Rectangle<int> (0, 0, 220, 95));
    EXPECT_EQ (MainSectionRules::TransportBounds (1), juce::Rectangle<int> (0, 50, 260, 102));
    EXPECT_EQ (MainSectionRules::TapBounds (0), juce::Rectangle<int> (220, 12, 53, 66));
    // An empty rectangle is how the table says that the small model shows no TAP key.
    EXPECT_TRUE (MainSectionRules::TapBounds (1).isEmpty());
    EXPECT_EQ (MainSectionRules::TempoKnobAt (0), juce::Point<int> (275, 12));
    EXPECT_EQ (MainSectionRules::TempoKnobAt (1), juce::Point<int> (269, 37));
    EXPECT_EQ (TransportRules::RecordAt (0), juce::Point<int> (64, 12));
    EXPECT_EQ (TransportRules::StopAt (0), juce::Point<int> (113, 12));
    EXPECT_EQ (TransportRules::PlayPauseAt (0), juce::Point<int> (162, 12));
    EXPECT_EQ (TransportRules::RecordAt (1), juce::Point<int> (52, 0));
    EXPECT_EQ (TransportRules::StopAt (1), juce::Point<int> (119, 0));
    EXPECT_EQ (TransportRules::PlayPauseAt (1), juce::Point<int> (178, 0));
    EXPECT_EQ (PanelSectionLayout::Bounds (0, PanelSectionLayout::mainSection), juce::Rectangle<int> (24, 87, 350, 62));
    EXPECT_EQ (PanelSectionLayout::Bounds (1, PanelSectionLayout::mainSection), juce::Rectangle<int> (11, 0, 350, 120));
    EXPECT_EQ (PanelSectionLayout::LivePadHeight (0), 112);
    EXPECT_EQ (PanelSectionLayout::LivePadHeight (1), 139);
}

TEST_P (MainTransportTest, TheKeysLieWhereTheLayoutPutsThemAndTheSmallModelHidesTap)
{
    auto section = Make (Model());
    ASSERT_NE (section, nullptr);
    EXPECT_EQ (section->getName(), "Main");
    auto* transport = section->GetTransportSection();
    ASSERT_NE (transport, nullptr);
    EXPECT_EQ (transport->getName(), "Transport");
    EXPECT_EQ (transport->getBounds(), MainSectionRules::TransportBounds (Model()));
    // Only the corners of the keys are compared; the table gives them no size.
    EXPECT_EQ (transport->GetRecordButton().getPosition(), TransportRules::RecordAt (Model()));
    EXPECT_EQ (transport->GetStopButton().getPosition(), TransportRules::StopAt (Model()));
    EXPECT_EQ (transport->GetPlayPauseButton().getPosition(), TransportRules::PlayPauseAt (Model()));
    EXPECT_EQ (section->GetTempoKnob().getPosition(), MainSectionRules::TempoKnobAt (Model()));
    // The button exists on both models and is merely hidden on the small one, so other code may
    // reach for it without a null check.
    EXPECT_EQ (section->GetTapButton().isVisible(), Model() == 0);
    EXPECT_GT (transport->GetPlayPauseButton().getWidth(), 0) << "the key has its picture";
    if (Model() == 0)
    {
        EXPECT_EQ (section->GetTapButton().getBounds(), juce::Rectangle<int> (220, 12, 53, 66));
    }
}

TEST_P (MainTransportTest, PlayPauseAndStopDriveTheTransportAndLightTheKeys)
{
    auto section = Make (Model());
    auto& transport = *section->GetTransportSection();
    auto& play = transport.GetPlayPauseButton();
    auto& stop = transport.GetStopButton();
    EXPECT_TRUE (stop.getToggleState()) << "stopped at start";

    // The clicks below form a chain, stopped to playing to paused to playing to stopped. Each one
    // depends on the state the click before it left in the gui, so they cannot be reordered.
    Click (play);
    ASSERT_EQ (WritesOf (P::play).size(), 1u);
    EXPECT_EQ (WritesOf (P::play)[0].value, 1.0f);
    // The transport write asks for notification, unlike the tempo tap, which does not.
    EXPECT_TRUE (WritesOf (P::play)[0].notify);
    EXPECT_TRUE (play.getToggleState());
    EXPECT_FALSE (stop.getToggleState());

    Click (play);
    EXPECT_EQ (WritesOf (P::play).back().value, 2.0f) << "playing: pause";
    Click (play);
    EXPECT_EQ (WritesOf (P::play).back().value, 1.0f) << "paused: resume";

    Click (stop);
    EXPECT_EQ (WritesOf (P::play).back().value, 0.0f);
    EXPECT_TRUE (stop.getToggleState());
    EXPECT_FALSE (play.getToggleState());
}

TEST_P (MainTransportTest, TheTransportsEchoAndThePlayLightSetTheKeysWithoutWriting)
{
    auto section = Make (Model());
    auto& transport = *section->GetTransportSection();
    gui.writes.clear(); // the panel's tempo, written as the knob is enabled
    gui.Echo (P::play, 1.0f);
    EXPECT_TRUE (transport.GetPlayPauseButton().getToggleState());
    EXPECT_FALSE (transport.GetStopButton().getToggleState());
    // Paused leaves the play key untouched, so it is still lit only because the echo of 1 came
    // before.
    gui.Echo (P::play, 2.0f);
    EXPECT_TRUE (transport.GetPlayPauseButton().getToggleState()) << "paused keeps the key";
    // Light 50 belongs to the play key and 49 to TAP. The engine can switch the play key off while
    // the state stays at paused.
    Light (50, false);
    EXPECT_FALSE (transport.GetPlayPauseButton().getToggleState()) << "the engine blinks it";
    Light (49, true);
    EXPECT_TRUE (section->GetTapButton().getToggleState());
    gui.Echo (P::play, 0.0f);
    EXPECT_TRUE (transport.GetStopButton().getToggleState());
    // The value is changed without an echo, so the section cannot know of it until Refresh reads
    // the state again.
    gui.values[P::record] = 1.0f;
    section->Refresh();
    EXPECT_TRUE (transport.GetRecordButton().getToggleState());
    // Showing a state must not write it back, or every echo would set off another write.
    EXPECT_TRUE (gui.writes.empty());
}

TEST_P (MainTransportTest, CtrlClickOnPlayOrStopLearnsTheirCommandAndNeverMovesTheTransport)
{
    auto section = Make (Model());
    auto& transport = *section->GetTransportSection();
    // Each key is paired with the command id it has to offer for learning, which is a different id
    // from the play parameter it normally writes.
    const struct
    {
        juce::Button* key;
        int learned;
    } keys[] = { { &transport.GetPlayPauseButton(), P::playPauseButton }, { &transport.GetStopButton(), P::stopButton } };
    for (const auto& k : keys)
    {
        MouseEvents mouse (*k.key);
        const int ctrl = MouseEvents::left | MouseEvents::ctrl;
        // juce::Button makes its mouse handlers protected, while they are public in
        // juce::Component, so the events go in through the base type.
        juce::Component& key = *k.key;
        key.mouseDown (mouse.Press (5, 5, ctrl));
        key.mouseUp (mouse.Release (5, 5, ctrl));
        // The loop runs so that a click posted by mistake would arrive in time to be caught by the
        // last check of this test.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        const auto bubble = gui.LastBubble (vexel_test::RecordingGuiInterface::Bubble::showNoteLearn);
        ASSERT_TRUE (bubble.has_value());
        EXPECT_EQ (bubble->id, k.learned);
        // The bubble has to be anchored to the key that was pressed, so that it appears next to
        // it.
        EXPECT_EQ (bubble->anchor, k.key);
    }
    EXPECT_TRUE (WritesOf (P::play).empty());
}

TEST_P (MainTransportTest, TheRecordKeyTogglesTheArmItsMenuSetsTheQuantiseAndShiftDoesNothing)
{
    auto section = Make (Model());
    auto& record = section->GetTransportSection()->GetRecordButton();
    Click (record);
    ASSERT_EQ (WritesOf (P::record).size(), 1u);
    EXPECT_EQ (WritesOf (P::record)[0].value, 1.0f);

    // The scripted service has to be declared before the scope that installs it, so that it is
    // still alive when the scope ends.
    vexel_test::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped (dialogs);
    // The answers are used up in order. With quantise stored as 1, the 2 writes 0 and the first 1
    // writes 1 again; the second 1 then meets an item that is already ticked and writes nothing.
    dialogs.menuAnswers = { 2, 1, 1 };
    gui.values[P::quantiseRecord] = 1.0f;
    MouseEvents mouse (record);
    juce::Component& recordKey = record;
    recordKey.mouseDown (mouse.Press (5, 5, MouseEvents::right));
    recordKey.mouseUp (mouse.Release (5, 5, MouseEvents::right));
    // A full press and release may open the menu only once.
    EXPECT_EQ (dialogs.menusShown, 1);
    ASSERT_EQ (WritesOf (P::quantiseRecord).size(), 1u);
    EXPECT_EQ (WritesOf (P::quantiseRecord)[0].value, 0.0f);
    EXPECT_TRUE (WritesOf (P::quantiseRecord)[0].notify);
    recordKey.mouseDown (mouse.Press (5, 5, MouseEvents::right));
    recordKey.mouseUp (mouse.Release (5, 5, MouseEvents::right));
    EXPECT_EQ (WritesOf (P::quantiseRecord).back().value, 1.0f);
    recordKey.mouseDown (mouse.Press (5, 5, MouseEvents::right));
    EXPECT_EQ (WritesOf (P::quantiseRecord).size(), 2u) << "the ticked item writes nothing";
    // This is still the single write from the first click, so none of the right presses has
    // toggled the arm.
    EXPECT_EQ (WritesOf (P::record).size(), 1u) << "the menu is not a click";

    const int shift = MouseEvents::left | juce::ModifierKeys::shiftModifier;
    recordKey.mouseDown (mouse.Press (5, 5, shift));
    recordKey.mouseUp (mouse.Release (5, 5, shift));
    // Without running the loop, a click that was merely delayed would look the same as one that
    // was ignored.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (WritesOf (P::record).size(), 1u) << "a Shift-press is ignored";
}

TEST_P (MainTransportTest, TheRecordCaptionIsHighlightedWhileRecordingQuantised)
{
    // Both values are stored before the section is built, so it has to take up the help state on
    // its own, without an echo.
    gui.values[P::quantiseRecord] = 1.0f;
    gui.values[P::panelHelp] = 1.0f;
    auto section = Make (Model());
    auto* caption = section->GetTransportSection()->GetRecordButton().GetShortcutLabel();
    ASSERT_NE (caption, nullptr);
    EXPECT_EQ (caption->getText(), "RecQ/UnQ");
    EXPECT_TRUE (caption->isVisible());
    ASSERT_NE (section->GetTempoKnob().GetShortcutLabel(), nullptr);
    EXPECT_EQ (section->GetTempoKnob().GetShortcutLabel()->getText(), "Push/Pull");
    // TAP is hidden on the small model, so its caption is checked only on the full-size one.
    if (Model() == 0)
    {
        ASSERT_NE (section->GetTapButton().GetShortcutLabel(), nullptr);
        EXPECT_EQ (section->GetTapButton().GetShortcutLabel()->getText(), "Metronome");
    }
    // Captions belong to the help overlay: once its value drops to 0 they must disappear without
    // the section being rebuilt.
    gui.Echo (P::panelHelp, 0.0f);
    EXPECT_FALSE (caption->isVisible());
}

TEST_P (MainTransportTest, TheKnobSetsTheTempoNudgesInShiftModeAndJumpsBackAfterwards)
{
    gui.values[P::tempo] = 0.3f;
    auto section = Make (Model());
    auto& knob = section->GetTempoKnob();
    // The knob takes double values while the parameters are floats, hence the small tolerance.
    EXPECT_NEAR (knob.getValue(), 0.3, 1e-4);
    EXPECT_TRUE (knob.isEnabled());
    // Enabling the knob has already written the tempo once, and that write must not be mistaken
    // for the result of the turn below.
    gui.writes.clear();

    // The synchronous notification has the knob's listeners run before setValue returns, so the
    // write can be checked at once.
    knob.setValue (0.4, juce::sendNotificationSync);
    ASSERT_FALSE (WritesOf (P::tempo).empty());
    EXPECT_NEAR (WritesOf (P::tempo).back().value, 0.4f, 1e-4f);
    EXPECT_TRUE (WritesOf (P::tempo).back().notify);

    // Shift is stored without an echo, so the handler has to read it at the moment the knob is
    // turned.
    gui.values[P::shift] = 1.0f;
    gui.values[P::tempoNudge] = 0.5f;
    const size_t tempoWrites = WritesOf (P::tempo).size();
    knob.setValue (0.5, juce::sendNotificationSync);
    ASSERT_EQ (WritesOf (P::tempoNudge).size(), 1u);
    // The knob goes from 0.4 to 0.5, so the nudge grows by 0.1 * 0.24 = 0.024, from 0.5 to 0.524.
    EXPECT_NEAR (WritesOf (P::tempoNudge)[0].value, 0.5f + 0.1f * 0.24f, 1e-4f);
    EXPECT_EQ (WritesOf (P::tempo).size(), tempoWrites) << "shift nudges instead";

    // After the nudge the knob still stands at 0.5 while the tempo is 0.4. The end of shift is the
    // cue to put it back, so the tempo has to be stored before the echo is sent.
    gui.values[P::shift] = 0.0f;
    gui.values[P::tempo] = 0.4f;
    gui.Echo (P::shift, 0.0f);
    EXPECT_NEAR (knob.getValue(), 0.4, 1e-4) << "back on the tempo";
    gui.Echo (P::tempo, 0.25f);
    EXPECT_NEAR (knob.getValue(), 0.25, 1e-4);
}

TEST_P (MainTransportTest, FollowingTheHostDisablesTheKnobAndLettingGoWritesThePanelsTempoAgain)
{
    gui.values[P::followHostTempo] = 1.0f;
    gui.values[P::tempo] = 0.35f;
    auto section = Make (Model());
    EXPECT_FALSE (section->GetTempoKnob().isEnabled());
    // While the host leads, the panel must not send its own tempo, not even once during
    // construction.
    EXPECT_TRUE (WritesOf (P::tempo).empty());
    gui.values[P::followHostTempo] = 0.0f;
    gui.Echo (P::followHostTempo, 0.0f);
    EXPECT_TRUE (section->GetTempoKnob().isEnabled());
    // The stored 0.35 is sent exactly once on letting go, and without notifying, since no user has
    // turned the knob.
    ASSERT_EQ (WritesOf (P::tempo).size(), 1u);
    EXPECT_FLOAT_EQ (WritesOf (P::tempo)[0].value, 0.35f);
    EXPECT_FALSE (WritesOf (P::tempo)[0].notify);

    // In the plug-in's other mode the knob stays as it is.
    gui.values[P::syncMode] = 1.0f;
    gui.Echo (P::followHostTempo, 1.0f);
    EXPECT_TRUE (section->GetTempoKnob().isEnabled());
}

TEST_P (MainTransportTest, TapTapsTheTempoAndTogglesTheMetronomeInShiftMode)
{
    // The small model's TAP is hidden but still answers a click, so the same checks run for both
    // models.
    auto section = Make (Model());
    auto& tap = section->GetTapButton();
    Click (tap);
    ASSERT_EQ (WritesOf (P::tapTempo).size(), 1u);
    EXPECT_FALSE (WritesOf (P::tapTempo)[0].notify);
    EXPECT_FALSE (tap.getToggleState()) << "TAP does not toggle";
    // Shift is changed between clicks on the same section, so the meaning of TAP is decided at
    // each click and not when the section is built.
    gui.values[P::shift] = 1.0f;
    Click (tap);
    ASSERT_EQ (WritesOf (P::metronome).size(), 1u);
    EXPECT_EQ (WritesOf (P::metronome)[0].value, 1.0f);
    Click (tap);
    EXPECT_EQ (WritesOf (P::metronome).back().value, 0.0f);
    // The count has not moved since the first click, so a shift click toggles the metronome and
    // does not tap as well.
    EXPECT_EQ (WritesOf (P::tapTempo).size(), 1u);
}

TEST_P (MainTransportTest, ThePanelPlacesTheMainSectionAndHandsItTheKit)
{
    gui.values[P::controllerModel] = (float) Model();
    ContentServices services;
    services.gui = &gui;
    // Here the whole panel is built, since the point is that it creates, places and owns the
    // section the other tests make by hand.
    auto panel = CreateControllerMainPanel (services);
    ASSERT_NE (panel, nullptr);
    auto* main = panel->GetMainSection();
    ASSERT_NE (main, nullptr);
    EXPECT_EQ (main->getBounds(), PanelSectionLayout::Bounds (Model(), PanelSectionLayout::mainSection));
    EXPECT_EQ (main->getParentComponent(), panel.get());
    // These values are stored without an echo, so the section can pick them up only through the
    // call below.
    gui.values[P::tempo] = 0.6f;
    gui.values[P::play] = 1.0f;
    // A null kit must be accepted, and handing it over still makes the section read its state
    // again.
    panel->SetKitPreset (nullptr);
    EXPECT_NEAR (main->GetTempoKnob().getValue(), 0.6, 1e-4);
    EXPECT_TRUE (main->GetTransportSection()->GetPlayPauseButton().getToggleState());
}

TEST_P (MainTransportTest, PaintingAllocatesNothingAndRandomInputLeavesTheSectionsWhole)
{
    auto section = Make (Model());
    int draws = 0;
    EXPECT_EQ (vexel_test::AllocationsOfPaint (section->GetTransportSection()->GetPlayPauseButton(), draws), 0u);

    // The seed is fixed for each model, 7 or 8, so a failing sequence comes up again on the next
    // run.
    std::mt19937 random (7u + (uint32_t) Model());
    // The argument must be above 0, as it is the divisor of a remainder. This is why the widths
    // and heights below are raised to at least 1: the small model's TAP may have no size.
    const auto pick = [&random] (int n) { return (int) (random() % (uint32_t) n); };
    const int ids[] = { P::play, P::record, P::quantiseRecord, P::tempo, P::followHostTempo, P::shift, P::skin, P::panelHelp, P::syncMode };
    // Some of these lie outside what the parameters use, such as -1, 3 and 1e9, to show that a
    // strange echoed state does no harm.
    const float values[] = { 0.0f, 1.0f, 2.0f, 0.5f, -1.0f, 3.0f, 1e9f };
    std::vector<juce::Component*> targets { &section->GetTempoKnob(), &section->GetTapButton() };
    auto* transport = section->GetTransportSection();
    targets.insert (targets.end(), { &transport->GetPlayPauseButton(), &transport->GetStopButton(), &transport->GetRecordButton() });
    for (int step = 0; step < 3000; ++step)
    {
        // Half of the steps use the mouse, a quarter echo a parameter, and a quarter set a light
        // and refresh.
        switch (pick (4))
        {
            case 0:
            case 1:
            {
                auto* target = targets[(size_t) pick ((int) targets.size())];
                const float x = (float) pick (std::max (1, target->getWidth())), y = (float) pick (std::max (1, target->getHeight()));
                // Ctrl and Shift are drawn separately, each in one press out of five, so now and
                // then both are held together.
                const int modifiers = MouseEvents::left | (pick (5) == 0 ? (int) MouseEvents::ctrl : 0)
                                    | (pick (5) == 0 ? (int) juce::ModifierKeys::shiftModifier : 0);
                MouseEvents mouse (*target);
                target->mouseDown (mouse.Press (x, y, modifiers));
                // Half of the presses include a vertical drag of -40 to 39 pixels, which may leave
                // the target before the release.
                if (pick (2) == 0)
                    target->mouseDrag (mouse.Drag (x, y + (float) (pick (80) - 40), modifiers));
                target->mouseUp (mouse.Release (x, y, modifiers));
                break;
            }
            case 2:
            {
                const int id = ids[pick ((int) std::size (ids))];
                gui.Echo (id, values[pick ((int) std::size (values))]);
                break;
            }
            default:
                // The light numbers run from -10 to 89, so negative ones and ones that belong to
                // no key here are sent too.
                Light (pick (100) - 10, pick (2) == 0);
                section->Refresh();
                break;
        }
    }
    EXPECT_EQ (transport->getBounds(), MainSectionRules::TransportBounds (Model()));
    // Echoes are not recorded as writes, so these come from the keys themselves. Even after an
    // echoed state of 1e9 the keys may write only stopped, playing or paused.
    for (const auto& w : WritesOf (P::play))
        EXPECT_TRUE (w.value == 0.0f || w.value == 1.0f || w.value == 2.0f) << w.value;
}

TEST_P (MainTransportTest, InThePlugInsOwnTransportModeSpaceAndBackspacePlayAndStop)
{
    const juce::KeyPress space (juce::KeyPress::spaceKey), backspace (juce::KeyPress::backspaceKey);
    {
        auto section = Make (Model());
        EXPECT_FALSE (section->GetTransportSection()->GetPlayPauseButton().isRegisteredForShortcut (space));
    }
    // The mode has to be stored before the section is built, since nothing is echoed or refreshed
    // afterwards to bring the shortcuts in.
    gui.values[P::syncMode] = 1.0f;
    auto section = Make (Model());
    EXPECT_TRUE (section->GetTransportSection()->GetPlayPauseButton().isRegisteredForShortcut (space));
    EXPECT_TRUE (section->GetTransportSection()->GetStopButton().isRegisteredForShortcut (backspace));
    // Space must belong to the play key alone, or one press would both start and stop the
    // transport.
    EXPECT_FALSE (section->GetTransportSection()->GetStopButton().isRegisteredForShortcut (space));
}

// The values are the two controller models. The plain rule tests above take no parameter and run
// once.
INSTANTIATE_TEST_SUITE_P (BothModels, MainTransportTest, ::testing::Values (0, 1));
