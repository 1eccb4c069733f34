/*
 * Drives an editor on a fake host through its parameter writes, bubbles, skin colours, deletion
 * and keyboard. The fixture builds the editor with one child as an anchor, and the tests compare
 * what the host recorded with what the editor shows. Listener notices travel through the message
 * loop, so a test has to pump that loop before it can expect one. The last tests throw random
 * calls at the editor and send a real key press to its window.
 */
#include "VXD/gui/shell/NorvellAudioFilterEditor.h"

#include "VXD/gui/widgets/NJBubbleMidiSettings.h"
#include "VXD/gui/widgets/NJBubbleParamComponent.h"
#include "VXD/gui/widgets/NJBubbleStringComponent.h"
#include "VXD/gui/widgets/NJKnob.h"
#include "VXD/gui/widgets/WidgetColours.h"
#include "VXD/parameters/ParameterId.h"
#include "controller/NorvellMidiManager.h"

#include "tests/support/BenchEditor.h"
#include "tests/support/FakeEditorHost.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/TestDisplay.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

namespace
{
// Both ids get a name and a text in the fake host, which makes them the named parameters of these
// tests.
constexpr int tempo = 3114;
constexpr int cutoff = 191;

// Keeps notices in the order they arrive, so a test can check order and values together.
struct Recorder : NJParameterListener
{
    std::vector<std::pair<int, float>> heard;
    void parameterChanged (int id, float value) override { heard.emplace_back (id, value); }
};

// Builds a fresh editor for each test, with an anchor whose place is known, so that bubble
// positions can be checked as exact numbers.
class EditorBaseTest : public ::testing::Test
{
protected:
    EditorBaseTest()
    {
        host.names[tempo] = "Tempo";
        host.texts[tempo] = "120 bpm";
        host.names[cutoff] = "Cutoff 1";
        host.texts[cutoff] = "50 %";
        editor = std::make_unique<vexel_test::BenchEditor> (processor, host, &manager, 920, 710);
        editor->addAndMakeVisible (anchor);
        // The anchor spans x 100 to 140 and y 300 to 340; the expected bubble bounds are worked
        // out from these edges.
        anchor.setBounds (100, 300, 40, 40);
    }
    // The editor goes first, while the processor, host, manager and anchor it was given still
    // exist.
    ~EditorBaseTest() override { editor.reset(); }

    // Runs the message loop for 20 ms, long enough for notices already posted to be delivered.
    static void Pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    // Declared first so that JUCE is initialised before the components below are built and shut
    // down after they are destroyed.
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::SilentProcessor processor;
    vexel_test::FakeEditorHost host;
    NorvellMidiManager manager;
    juce::Component anchor;
    std::unique_ptr<vexel_test::BenchEditor> editor;
};
} // namespace

TEST_F (EditorBaseTest, BeginSetAndEndAllWriteAndANotifiedWriteIsHeardOnALaterTurn)
{
    Recorder recorder;
    editor->AddParameterListener (cutoff, &recorder);
    editor->SetParameter (NJGuiInterface::beginSet, cutoff, 0.25f, true, 1, 0);
    // This write passes false for the notify flag: the host must still get 0.5, but the recorder
    // must not hear it.
    editor->SetParameter (NJGuiInterface::set, cutoff, 0.5f, false, 0, 0);
    editor->SetParameter (NJGuiInterface::endSet, cutoff, 0.75f, true, 0, 1);
    EXPECT_EQ (host.writes, (std::vector<std::pair<int, float>> { { cutoff, 0.25f }, { cutoff, 0.5f }, { cutoff, 0.75f } }));
    EXPECT_TRUE (recorder.heard.empty()) << "not yet: on a later turn of the message loop";
    Pump();
    // Two notices for three writes, in the order of writing; the silent 0.5 is missing between
    // them.
    EXPECT_EQ (recorder.heard, (std::vector<std::pair<int, float>> { { cutoff, 0.25f }, { cutoff, 0.75f } }));
    EXPECT_FLOAT_EQ (editor->GetParameter (cutoff), 0.75f);
    editor->RemoveParameterListener (cutoff, &recorder);
}

TEST_F (EditorBaseTest, NoPreferencesStoreMeansTheDefaultsAlwaysHold)
{
    // The values written differ from the defaults asked for below, so a stored value would show up
    // as 20 or "no".
    editor->SetPreferenceInt ("NorPopupDelayTime", 20);
    editor->SetPreferenceString ("NorEditShowPopupOnOver", "no");
    EXPECT_EQ (editor->GetPreferenceInt ("NorPopupDelayTime", 1000), 1000);
    EXPECT_EQ (editor->GetPreferenceString ("NorEditShowPopupOnOver", "yes"), "yes");
}

TEST_F (EditorBaseTest, TheBubblesAreHiddenChildrenAndTheValueBubbleShowsOnlyNamedParameters)
{
    // The bubbles are children of the editor from the start and are shown and hidden later, so
    // each must begin invisible.
    for (juce::Component* bubble : std::initializer_list<juce::Component*> { &editor->GetParameterBubble(), &editor->GetTextBubble(),
                                                                            &editor->GetControllerLearnBubble(),
                                                                            &editor->GetNoteLearnBubble() })
    {
        EXPECT_EQ (bubble->getParentComponent(), editor.get());
        EXPECT_FALSE (bubble->isVisible());
    }
    editor->ShowParameterBubble (tempo, &anchor);
    EXPECT_TRUE (editor->GetParameterBubble().isVisible());
    // The text is the name, a space, a line break and the value text, both taken from the fake
    // host.
    EXPECT_EQ (editor->GetParameterBubble().GetText(), "Tempo \n120 bpm");
    EXPECT_GT (editor->GetParameterBubble().getX(), anchor.getBounds().getCentreX()) << "beside the knob";
    editor->HideParameterBubble();
    EXPECT_FALSE (editor->GetParameterBubble().isVisible());
    // Hiding also unbinds the bubble, and -1 stands for no parameter. The display value at the end
    // of this test depends on that.
    EXPECT_EQ (editor->GetParameterBubble().GetParameter(), -1);

    editor->ShowParameterBubble (4000, &anchor); // a parameter without a name
    EXPECT_EQ (editor->GetParameterBubble().GetParameter(), 4000) << "bound";
    EXPECT_FALSE (editor->GetParameterBubble().isVisible()) << "but hidden";

    // The bubble is still bound to 4000 although hidden, and being bound is enough to turn the
    // display value away.
    editor->UpdateParameterBubbleValue (0, 0, 0, 2, 96.0f);
    EXPECT_NE (editor->GetParameterBubble().GetText(), " \n96 bpm") << "a bound bubble takes no display value";
    editor->HideParameterBubble();
    editor->UpdateParameterBubbleValue (0, 0, 0, 2, 96.0f);
    // Once unbound, the bubble takes the value: the name part is empty and 96.0f reads "96 bpm".
    EXPECT_EQ (editor->GetParameterBubble().GetText(), " \n96 bpm");
}

TEST_F (EditorBaseTest, AnOpenLearnBubbleKeepsTheOtherBubblesAway)
{
    editor->ShowMidiCcLearnBubble (cutoff, &anchor);
    NJBubbleMidiSettings& learn = editor->GetControllerLearnBubble();
    ASSERT_TRUE (learn.isVisible());
    // Right of the anchor: x is its right edge, 100 + 40 = 140, and y centres the 130 high bubble
    // on it, 320 - 65 = 255.
    EXPECT_EQ (learn.getBounds(), juce::Rectangle<int> (140, 255, 210, 130));
    EXPECT_EQ (learn.GetSettings().GetParameter(), cutoff);
    EXPECT_EQ (learn.GetSettings().GetNameField().getText(), "Cutoff 1");

    // While a learn bubble is open, requests for the text and value bubbles are dropped and do not
    // close it.
    editor->ShowTextBubble ("hello", &anchor);
    EXPECT_FALSE (editor->GetTextBubble().isVisible());
    EXPECT_TRUE (learn.isVisible()) << "the learn bubble stays open";
    editor->ShowParameterBubble (tempo, &anchor);
    EXPECT_FALSE (editor->GetParameterBubble().isVisible());

    editor->ShowMidiNoteLearnBubble (3060, &anchor);
    EXPECT_FALSE (learn.isVisible()) << "one learn bubble at a time";
    EXPECT_TRUE (editor->GetNoteLearnBubble().isVisible());
    // With the note bubble closed no learn bubble is open, so the same text request as before now
    // succeeds.
    editor->HideMidiNoteLearnBubble();
    editor->ShowTextBubble ("hello", &anchor);
    EXPECT_TRUE (editor->GetTextBubble().isVisible());
    EXPECT_EQ (editor->GetTextBubble().GetText(), "hello");
    editor->SetTextBubbleText ("again");
    EXPECT_EQ (editor->GetTextBubble().GetText(), "again");
    editor->HideTextBubble();
    EXPECT_FALSE (editor->GetTextBubble().isVisible());
    // Hiding the text bubble clears its text as well, so an old text cannot show up again.
    EXPECT_EQ (editor->GetTextBubble().GetText(), "");
}

TEST_F (EditorBaseTest, ThePadModeIsNeverLearned)
{
    // Both ways of learning must refuse the shift parameter, and -1, which names no parameter,
    // must open nothing either.
    editor->ShowMidiCcLearnBubble (ParameterIds::shift, &anchor);
    editor->ShowMidiNoteLearnBubble (ParameterIds::shift, &anchor);
    EXPECT_FALSE (editor->GetControllerLearnBubble().isVisible());
    EXPECT_FALSE (editor->GetNoteLearnBubble().isVisible());
    editor->ShowMidiCcLearnBubble (-1, &anchor);
    EXPECT_FALSE (editor->GetControllerLearnBubble().isVisible());
}

TEST_F (EditorBaseTest, ACtrlPressedKnobInTheEditorOpensTheLearnBubbleBesideIt)
{
    NJKnob knob (editor.get(), cutoff);
    editor->addAndMakeVisible (knob);
    // The knob ends at x 740, which leaves 920 - 740 = 180 to its right, too little for a bubble
    // 210 wide.
    knob.setBounds (700, 100, 40, 40);
    vexel_test::MouseEvents mouse (knob);
    knob.mouseDown (mouse.Press (20, 20, vexel_test::MouseEvents::left | vexel_test::MouseEvents::ctrl));
    const NJBubbleMidiSettings& learn = editor->GetControllerLearnBubble();
    ASSERT_TRUE (learn.isVisible());
    // The bubble ends where the knob begins, 700 - 210 = 490, and is centred on it vertically, 120
    // - 65 = 55.
    EXPECT_EQ (learn.getBounds(), juce::Rectangle<int> (490, 55, 210, 130)) << "left of the knob: more room there";
    // The ctrl press is taken as a request to learn, so it must not change the parameter as well.
    EXPECT_TRUE (host.writes.empty());
}

TEST_F (EditorBaseTest, TheEditorPutsItsSkinsWidgetColoursOnItselfAndFollowsTheSkin)
{
    const int caption = WidgetColours::shortcutCaptionColourId;
    EXPECT_EQ (editor->findColour (caption), juce::Colour (160, 218, 255));
    // The host's value and the notification both say skin 1, so the two sources agree whichever
    // the editor reads.
    host.values[ParameterIds::skin] = 1.0f;
    editor->NotifyParameterChange (ParameterIds::skin, 1.0f, true);
    EXPECT_EQ (editor->findColour (caption), WidgetColours::ForSkin (1, caption));
    // Guards the check above: if both skins had the same colour, it would pass without any change
    // of skin.
    EXPECT_NE (WidgetColours::ForSkin (1, caption), WidgetColours::ForSkin (0, caption));
    juce::Component widget;
    editor->addAndMakeVisible (widget);
    EXPECT_EQ (WidgetColours::Find (widget, caption), WidgetColours::ForSkin (1, caption)) << "a child finds its editor's";
    // Has no parent, so there is no editor to take a colour from and the lookup falls back to the
    // first skin.
    juce::Component loose;
    EXPECT_EQ (WidgetColours::Find (loose, caption), juce::Colour (160, 218, 255)) << "outside an editor: the first skin's";
}

TEST_F (EditorBaseTest, DeletingTheEditorTellsTheProcessorAndDropsWhatWasStillOnItsWay)
{
    Recorder recorder;
    editor->AddParameterListener (cutoff, &recorder);
    // Notifies, but the loop is not pumped before the editor goes, so the notice is still waiting
    // at that point.
    editor->SetParameter (NJGuiInterface::set, cutoff, 0.5f, true, 0, 0);
    editor.reset();
    EXPECT_EQ (host.closings, 1);
    // Gives the waiting notice its chance to run; it must find the editor gone and reach nobody.
    Pump();
    EXPECT_TRUE (recorder.heard.empty()) << "a notice posted before the editor went is never delivered";
}

TEST_F (EditorBaseTest, SurvivesAFewThousandRandomBubbleAndParameterCalls)
{
    // The fixed seed gives the same sequence of calls in each run, so a failure can be repeated.
    juce::Random random (77);
    juce::Component inside;
    editor->addAndMakeVisible (inside);
    // Covers a null anchor and the editor as its own anchor, besides two ordinary children.
    juce::Component* anchors[] = { &anchor, &inside, nullptr, editor.get() };
    // Mixes two named parameters with the one that is not learned, no parameter, an unnamed one
    // and the skin, which recolours the editor.
    const int ids[] = { tempo, cutoff, ParameterIds::shift, -1, 4000, ParameterIds::skin };
    for (int step = 0; step < 3000; ++step)
    {
        // Places run from -40 to 959 and -40 to 759 with sizes of 1 to 80, so the anchor can hang
        // over an edge or lie outside.
        inside.setBounds (random.nextInt (1000) - 40, random.nextInt (800) - 40, 1 + random.nextInt (80), 1 + random.nextInt (80));
        juce::Component* at = anchors[random.nextInt (4)];
        const int id = ids[random.nextInt ((int) std::size (ids))];
        switch (random.nextInt (12))
        {
            case 0: editor->ShowParameterBubble (id, at); break;
            case 1: editor->HideParameterBubble(); break;
            case 2: editor->ShowTextBubble (juce::String (step), at); break;
            case 3: editor->HideTextBubble(); break;
            case 4: editor->ShowMidiCcLearnBubble (id, at); break;
            case 5: editor->ShowMidiNoteLearnBubble (id, at); break;
            case 6: editor->HideMidiCcLearnBubble(); break;
            case 7: editor->HideMidiNoteLearnBubble(); break;
            case 8: editor->SetParameter (random.nextInt (3), id, (float) random.nextInt (5), random.nextBool(), 0, 0); break;
            case 9: editor->NotifyParameterChange (id, (float) random.nextInt (5), random.nextBool()); break;
            case 10: editor->UpdateParameterBubbleValue (0, 0, 0, random.nextInt (16), (float) random.nextInt (300)); break;
            default: juce::MessageManager::getInstance()->runDispatchLoopUntil (1); break;
        }
        // Paints the editor at quarter size on steps 0, 101, 202 and so on up to 2929, so drawing
        // is tried in 30 of the random states.
        if (step % 101 == 0)
            editor->createComponentSnapshot (editor->getLocalBounds(), true, 0.25f);
    }
}

TEST_F (EditorBaseTest, EscapeFromTheKeyboardClosesAShownLearnBubbleAndCancelsItsLearn)
{
    // The key press goes through a real window, so without a display the test is skipped and does
    // not fail.
    if (! vexel_test::PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    editor->setTopLeftPosition (50, 50);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    Pump();
    editor->ShowMidiCcLearnBubble (cutoff, &anchor);
    NJBubbleMidiSettings& learn = editor->GetControllerLearnBubble();
    // Calls the button handler directly, as a click on Learn would, to put the manager into its
    // waiting state.
    learn.GetSettings().buttonClicked (&learn.GetSettings().GetLearnButton());
    ASSERT_EQ (manager.GetPendingControllerLearn(), cutoff);

    ASSERT_TRUE (vexel_test::SendKeyToWindow (editor->getWindowHandle(), vexel_test::escapeKeySymbol));
    // The key arrives through the window system some time later, so the loop is pumped up to 50
    // times, about a second, until the bubble closes.
    for (int i = 0; i < 50 && learn.isVisible(); ++i)
        Pump();
    EXPECT_FALSE (learn.isVisible());
    EXPECT_EQ (manager.GetPendingControllerLearn(), NorvellMidiManager::noLearn);
    // Plays a controller after the cancel; had the learn still been pending, 33 would now belong
    // to cutoff.
    manager.LearnController (33);
    EXPECT_EQ (manager.FindController (cutoff), -1) << "a controller moved after that maps nothing";

    // A hidden bubble leaves Escape to the rest of the window.
    EXPECT_FALSE (learn.GetSettings().GetCloseButton().isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));
    editor->removeFromDesktop();
}
