/*
 * Runs the value, text and MIDI learn bubbles against a recording interface. The value bubble
 * takes its text from the processor through a parameter listener, or from display values when it
 * follows no parameter. The learn bubble starts a learn on the MIDI manager, which later reports
 * the learned controller back to the bubble's settings content. The learn tests share one fixture,
 * in which manager, interface and bubble are tied together by pointers and so depend on their
 * order of creation.
 */
#include "VXD/gui/widgets/NJBubbleMidiSettings.h"
#include "VXD/gui/widgets/NJBubbleParamComponent.h"
#include "VXD/gui/widgets/NJBubbleStringComponent.h"

#include "controller/NorvellMidiManager.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/ScriptedDialogService.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using Bubble = vexel_test::RecordingGuiInterface::Bubble;

namespace
{
// Resonance serves as the parameter that the bubble under test is not showing.
constexpr int tempo = 3114;
constexpr int cutoff = 191;
constexpr int resonance = 207;

/** A learn bubble in an editor-sized parent, its manager and a target to point at. */
class LearnBubbleTest : public ::testing::Test
{
protected:
    // The knob is added visible, but addChildComponent leaves the bubble hidden; tests that depend
    // on visibility show it themselves.
    LearnBubbleTest()
    {
        gui.names[cutoff] = "Cutoff 1";
        editor.setSize (920, 710);
        editor.addAndMakeVisible (knob);
        editor.addChildComponent (bubble);
        knob.setBounds (100, 300, 40, 40);
    }

    NJMidiSettingsContent& Settings() { return bubble.GetSettings(); }
    // Calls the listener method directly, so the click takes effect at once without a mouse event
    // or message loop.
    void Click (juce::Button& button) { Settings().buttonClicked (&button); }

    /** The interface knows its MIDI manager before any bubble is made, as the editor's does. */
    struct ManagedGui : vexel_test::RecordingGuiInterface
    {
        explicit ManagedGui (NorvellMidiManager& m) { midiManager = &m; }
    };

    // The order matters, as members are built downwards and destroyed upwards. The toolkit must
    // outlive the components, the manager must exist before the interface takes its address, and
    // the bubble comes last so that it goes while its parent, interface and manager are still
    // alive.
    juce::ScopedJuceInitialiser_GUI toolkit;
    NorvellMidiManager manager;
    ManagedGui gui { manager };
    juce::Component editor, knob;
    NJBubbleMidiSettings bubble { &gui, NJMidiSettingsContent::controllerMode };
};
} // namespace

TEST (BubbleTexts, TheValueBubbleShowsTheNameOverTheProcessorsTextAndFollowsIt)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;
    gui.names[tempo] = "Tempo";
    gui.texts[tempo] = "120 bpm";
    NJBubbleParamComponent bubble (&gui);
    bubble.SetParameter (tempo);
    EXPECT_TRUE (bubble.FollowsParameter());
    EXPECT_EQ (bubble.GetText(), "Tempo \n120 bpm");
    // The new text is in place before the echo, because the echo only tells the bubble to ask
    // again; the 0.3 it carries does not appear in the text.
    gui.texts[tempo] = "96 bpm";
    gui.Echo (tempo, 0.3f);
    EXPECT_EQ (bubble.GetText(), "Tempo \n96 bpm") << "a tempo change while it is shown";
    bubble.SetDisplayValue (3.0f, 6);
    EXPECT_EQ (bubble.GetText(), "Tempo \n96 bpm") << "display values wait while it follows the parameter";

    // Letting go of the parameter removes the listener but leaves the last text standing. The name
    // is dropped as well, so the next display value appears under a blank name.
    bubble.SetParameter (NJBubbleParamComponent::noParameter);
    EXPECT_EQ (gui.messenger.CountParameterListener (tempo, &bubble), 0);
    gui.texts[tempo] = "1 bpm";
    gui.Echo (tempo, 0.0f);
    EXPECT_EQ (bubble.GetText(), "Tempo \n96 bpm");
    bubble.SetDisplayValue (-2.0f, 3);
    EXPECT_EQ (bubble.GetText(), " \nTempo / 2");
}

TEST (BubbleTexts, AParameterTheProcessorDoesNotReportShowsItsNameAndDisplayValues)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    // An interface that denies the capability keeps the bubble from registering a listener, so the
    // text comes from display values alone. Until the first one arrives, the value line holds the
    // two spaces of an unformatted value.
    struct Unreported : vexel_test::RecordingGuiInterface
    {
        bool QueryProcessorCapability (int) override { return false; }
    } gui;
    gui.names[cutoff] = "Cutoff";
    NJBubbleParamComponent bubble (&gui);
    bubble.SetParameter (cutoff);
    EXPECT_FALSE (bubble.FollowsParameter());
    EXPECT_EQ (bubble.GetText(), "Cutoff \n  ");
    EXPECT_EQ (gui.messenger.CountParameterListener (cutoff, &bubble), 0);
    bubble.SetDisplayValue (3.0f, 6);
    EXPECT_EQ (bubble.GetText(), "Cutoff \n+3 semitone");
}

TEST (BubbleTexts, TheTextBubbleIsItsTextPlusTheMargins)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    NJBubbleStringComponent bubble;
    bubble.SetText ("Loading the kit");
    juce::Component parent, anchor;
    parent.setSize (800, 600);
    parent.addAndMakeVisible (anchor);
    // Anchor and bubble share a parent, so the bounds compared below are in the same coordinates.
    parent.addAndMakeVisible (bubble);
    anchor.setBounds (100, 100, 40, 20);
    bubble.setPosition (&anchor);
    EXPECT_EQ (bubble.GetText(), "Loading the kit");
    EXPECT_GT (bubble.getWidth(), 26);
    EXPECT_LT (bubble.getWidth(), 26 + 256 + 60);
    // Beside the anchor (the toolkit lets the arrow reach over it a little), level with it.
    EXPECT_GT (bubble.getX(), anchor.getBounds().getCentreX()) << bubble.getBounds().toString();
    EXPECT_NEAR (bubble.getBounds().getCentreY(), anchor.getBounds().getCentreY(), 1) << bubble.getBounds().toString();
    // Its text is painted: some pixel of the content differs from the balloon.
    const juce::Image snapshot = bubble.createComponentSnapshot (bubble.getLocalBounds(), true, 1.0f);
    std::set<juce::uint32> colours;
    for (int x = 0; x < snapshot.getWidth(); ++x)
        colours.insert (snapshot.getPixelAt (x, snapshot.getHeight() / 2).getARGB());
    EXPECT_GT (colours.size(), 3u);
}

TEST_F (LearnBubbleTest, ItIs210By130BesideTheTargetWithA174By94Content)
{
    bubble.SetPosition (knob);
    EXPECT_EQ (bubble.getBounds(), juce::Rectangle<int> (140, 255, 210, 130)) << "right: more room there";
    EXPECT_EQ (Settings().getBounds(), juce::Rectangle<int> (13, 18, 174, 94));
    // The knob now has 800 pixels on its left and 80 on its right, so the bubble flips: x is 800 -
    // 210 = 590 and y is 40 - 65 = -25. With the arrow on the right the content starts at 20
    // instead of 10, plus the inset of 3.
    knob.setBounds (800, 20, 40, 40);
    bubble.SetPosition (knob);
    EXPECT_EQ (bubble.getBounds(), juce::Rectangle<int> (590, -25, 210, 130)) << "left, centred even past the top";
    EXPECT_EQ (bubble.GetPlacement().arrowSide, BubblePlacement::arrowOnRight);
    EXPECT_EQ (Settings().getBounds(), juce::Rectangle<int> (23, 18, 174, 94));
}

TEST_F (LearnBubbleTest, ItShowsTheParametersNameAndControllerAndLearnsTheNextOne)
{
    manager.MapControllerToParameter (74, cutoff);
    bubble.SetParameter (cutoff);
    EXPECT_EQ (Settings().GetNameField().getText(), "Cutoff 1");
    EXPECT_EQ (Settings().GetValueField().getText(), "74");

    // The click only leaves a pending learn in the manager. LearnController then plays the part of
    // a moved controller: it maps 21 to the pending parameter, and the notice updates the field
    // and ends the learning state.
    Click (Settings().GetLearnButton());
    EXPECT_TRUE (Settings().IsLearning());
    EXPECT_EQ (Settings().GetLearnButton().getButtonText(), "Learning ...");
    EXPECT_EQ (manager.GetPendingControllerLearn(), cutoff);
    manager.LearnController (21);
    EXPECT_EQ (manager.FindController (cutoff), 21);
    EXPECT_EQ (Settings().GetValueField().getText(), "21");
    EXPECT_FALSE (Settings().IsLearning());
    EXPECT_EQ (Settings().GetLearnButton().getButtonText(), "Learn");

    Click (Settings().GetLearnButton());
    // While a learn is running the same button cancels it, and the manager's pending learn must go
    // too, or the next controller moved would still be mapped.
    Click (Settings().GetLearnButton());
    EXPECT_FALSE (Settings().IsLearning()) << "a second click cancels";
    EXPECT_EQ (manager.GetPendingControllerLearn(), NorvellMidiManager::noLearn);
}

TEST_F (LearnBubbleTest, ANoticeForAnotherParameterLeavesTheBubbleAsItWas)
{
    bubble.SetParameter (cutoff);
    Click (Settings().GetLearnButton());
    // Another learn of the same manager (the other instance's bubble, a chooser elsewhere) ends.
    manager.StartControllerLearn (resonance);
    manager.LearnController (30);
    EXPECT_EQ (Settings().GetValueField().getText(), "none") << "not this bubble's parameter";
    EXPECT_TRUE (Settings().IsLearning());
    NJBubbleMidiSettings noteBubble (&gui, NJMidiSettingsContent::noteMode);
    noteBubble.SetParameter (cutoff);
    // Controller 9 is mapped before the handlers are called, so a handler that took a notice of
    // the wrong kind and looked the mapping up again would show 9 instead of "none".
    manager.MapControllerToParameter (9, cutoff);
    Settings().HandleNoteLearned (cutoff, 60);
    EXPECT_EQ (Settings().GetValueField().getText(), "none") << "a note is no controller";
    noteBubble.GetSettings().HandleControllerLearned (cutoff, 9);
    EXPECT_EQ (noteBubble.GetSettings().GetValueField().getText(), "none");
    noteBubble.GetSettings().HandleNoteLearned (cutoff, 61);
    EXPECT_EQ (noteBubble.GetSettings().GetValueField().getText(), "61");
}

TEST_F (LearnBubbleTest, ClosingItWhileLearningCancelsTheLearn)
{
    bubble.SetParameter (cutoff);
    // The toolkit reports a visibility change only when the flag really changes, so the bubble has
    // to be shown before hiding it can end a learn.
    bubble.setVisible (true);
    Click (Settings().GetLearnButton());
    Click (Settings().GetCloseButton());
    EXPECT_EQ (gui.bubbles.back().what, Bubble::hideControllerLearn);
    EXPECT_FALSE (Settings().IsLearning());
    EXPECT_EQ (manager.GetPendingControllerLearn(), NorvellMidiManager::noLearn);
    // With no learn pending, a moved controller is left unmapped, and FindController answers -1
    // for a parameter without one.
    manager.LearnController (40);
    EXPECT_EQ (manager.FindController (cutoff), -1) << "a controller moved after that maps nothing";

    // Hidden any other way, it does not keep learning either.
    Click (Settings().GetLearnButton());
    bubble.setVisible (false);
    EXPECT_EQ (manager.GetPendingControllerLearn(), NorvellMidiManager::noLearn);
}

TEST_F (LearnBubbleTest, EscapeIsTheCloseButtonsKeyOnlyWhileTheBubbleIsShown)
{
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    // The bubble starts hidden, so the three checks cover the key before, during and after it is
    // shown.
    EXPECT_FALSE (Settings().GetCloseButton().isRegisteredForShortcut (escape));
    bubble.setVisible (true);
    EXPECT_TRUE (Settings().GetCloseButton().isRegisteredForShortcut (escape));
    bubble.setVisible (false);
    EXPECT_FALSE (Settings().GetCloseButton().isRegisteredForShortcut (escape));
}

TEST_F (LearnBubbleTest, ChoosingNoneInTheValueMenuShowsNone)
{
    // The scripted service must be installed before the menu opens, and it is declared first so
    // that it outlives the scope that points to it.
    vexel_test::ScriptedDialogService dialogs;
    platform::ScopedDialogService inUse (dialogs);
    manager.MapControllerToParameter (74, cutoff);
    bubble.SetParameter (cutoff);
    vexel_test::MouseEvents mouse (Settings().GetValueField());
    // Item 1 is "none" and controller n is item n + 2, so 14 chooses controller 12. Zero stays
    // free for a dismissed menu.
    dialogs.menuAnswers = { 2 + 12 };
    Settings().GetValueField().mouseDown (mouse.Press (2, 2));
    EXPECT_EQ (Settings().GetValueField().getText(), "12");
    EXPECT_EQ (manager.FindController (cutoff), 12);
    // Choosing "none" must remove the mapping from the manager, not just change the text.
    dialogs.menuAnswers = { 1 };
    Settings().GetValueField().mouseDown (mouse.Press (2, 2));
    EXPECT_EQ (Settings().GetValueField().getText(), "none");
    EXPECT_EQ (manager.FindController (cutoff), -1);
    EXPECT_EQ (dialogs.menusShown, 2);
}
