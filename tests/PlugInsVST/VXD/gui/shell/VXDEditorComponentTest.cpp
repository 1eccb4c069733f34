/*
 * Runs the real editor component on a real processor, with message boxes answered by a script. The
 * tests store parameters in the processor, then call parameterChanged, TimerTick or the popup's
 * Tick themselves, so neither the host's echo nor a running clock is needed. They follow the
 * editor from opening, through model changes, the connection popup, the firmware question and the
 * typed words, to closing, when it detaches from the instance. The random run at the end mixes
 * these inputs and checks that the editor survives them.
 */
#include "EditorTestSupport.h"

#include "tests/support/TestDisplay.h"
#include "tests/support/ScriptedDialogService.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/gui/shell/EditorSizeRules.h"
#include "VXD/gui/panel/VXDVexelMainPanel.h"
#include "VXD/gui/shell/FirmwareCheck.h"
#include "VXD/gui/shell/InstrumentWindowFactory.h"
#include "VXD/gui/shell/SoundDesignerModeFile.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDSettingsFile.h"

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
namespace P = ParameterIds;

// Opens the processor but not the editor, so that a test can store values which the editor has to
// find while it is being built.
class EditorComponentTest : public EditorTest
{
protected:
    void SetUp() override
    {
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        // No controller is looked for unless a test asks.
        Store (P::controllerDetection, 0.0f);
    }

    // The editor is closed first, because it works on the processor and tells it about the
    // closing.
    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    void Open()
    {
        editor = OpenEditor (*processor);
        ASSERT_NE (editor, nullptr);
    }

    // Changes the stored value only as far as these tests rely on it: they call parameterChanged
    // themselves where the editor has to react.
    void Store (int id, float value) { processor->GetUIEventManager()->SetParameter (id, value, false, true, false, false, false, true, true); }
    float Get (int id) { return processor->GetParameter (id); }
    // Sends the text key by key without the pause timer, so the letters count as typed in one go.
    void Type (const char* text)
    {
        for (const char* c = text; *c != 0; ++c)
            editor->HandleTypedKey (juce::KeyPress ((int) *c, 0, (juce::juce_wchar) *c));
    }

    ScriptedDialogService dialogs;
    // Declared after the service it installs, so it is undone before the service is destroyed.
    platform::ScopedDialogService dialogScope { dialogs };
    std::unique_ptr<VXDAudioProcessor> processor;
    std::unique_ptr<VXDEditorComponent> editor;
};
} // namespace

TEST_F (EditorComponentTest, TheEditorOpensAtTheFullSizeControllersSizeWithItsParts)
{
    Open();
    EXPECT_TRUE (editor->IsActive());
    // 710 is the 30 pixel toolbar plus the 680 pixel viewport below it, and the resizer sits in
    // the corner at 920 - 15 and 710 - 15.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 920, 710));
    EXPECT_EQ (editor->GetToolbar()->getBounds(), juce::Rectangle<int> (0, 0, 920, 30));
    EXPECT_EQ (editor->GetViewport()->getBounds(), juce::Rectangle<int> (0, 30, 920, 680));
    EXPECT_EQ (editor->GetViewport()->getName(), "MainWindowViewport");
    EXPECT_EQ (editor->GetViewport()->getViewedComponent(), editor->GetContent());
    EXPECT_EQ (editor->GetContent()->GetControllerPanel()->getBounds().getWidth(), 890);
    EXPECT_EQ (editor->GetContent()->GetControllerPanel()->getHeight(), 665);
    EXPECT_EQ (editor->GetResizer()->getBounds(), juce::Rectangle<int> (905, 695, 15, 15));
    EXPECT_FALSE (editor->GetConnectPopup()->isVisible());
    EXPECT_FALSE (editor->GetRenderPopup()->isVisible());
    EXPECT_EQ (processor->GetEditorWidth(), 920);
    EXPECT_EQ (processor->GetEditorHeight(), 710);

    // The picture: the toolbar's strip, the controller's body, black around it.
    const juce::Image shot = editor->createComponentSnapshot (editor->getLocalBounds());
    // Loose checks on purpose: they show that something is painted at these points without fixing
    // the artwork.
    EXPECT_GT (PixelAt (shot, 450, 300).getBrightness(), 0.05f) << "the body is drawn";
    EXPECT_NE (PixelAt (shot, 300, 15), juce::Colours::black) << "the toolbar is drawn";
}

TEST_F (EditorComponentTest, TheSmallModelOpensAt604AndAChangeOfModelResizesAfter100Milliseconds)
{
    Store (P::controllerModel, 1.0f);
    Open();
    // 106 less than the full-size 710, the same as the difference between the panels, 665 and 559.
    EXPECT_EQ (editor->getHeight(), 604);
    EXPECT_EQ (editor->GetContent()->GetControllerPanel()->getWidth(), 888);
    // Closed before the next Open, so the processor has one editor at a time.
    editor.reset();

    Store (P::controllerModel, 0.0f);
    // Values that the model change must treat differently: the skin falls back to 0 and the help
    // overlay keeps its 1.
    Store (P::skin, 2.0f);
    Store (P::panelHelp, 1.0f);
    Open();
    EXPECT_EQ (editor->getHeight(), 710);
    Store (P::controllerModel, 1.0f);
    editor->parameterChanged (P::controllerModel, 1.0f);
    EXPECT_EQ (editor->getHeight(), 710) << "the change waits for its timer";
    // Fires the delayed change by hand, so the test does not have to wait for the timer.
    editor->TimerTick (VXDEditorComponent::modelChangeTimer);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 920, 604));
    EXPECT_EQ (editor->GetContent()->GetControllerPanel()->getBounds().getWidth(), 888) << "the panel is rebuilt for the model";
    EXPECT_FLOAT_EQ (Get (P::skin), 0.0f) << "the small controller's pictures are skin 0's";
    EXPECT_FLOAT_EQ (Get (P::panelHelp), 1.0f) << "the help overlay stays";
}

TEST_F (EditorComponentTest, TheFifthInstanceShowsOnlyTheRefusal)
{
    std::vector<std::unique_ptr<VXDAudioProcessor>> others;
    // The fixture already holds one processor, so the last of these four is the fifth instance.
    for (int i = 0; i < 4; ++i)
        others.push_back (OpenProcessor());
    ASSERT_FALSE (others.back()->IsAudioPathEnabled());
    auto refusal = OpenEditor (*others.back());
    ASSERT_NE (refusal, nullptr);
    EXPECT_FALSE (refusal->IsActive());
    EXPECT_EQ (refusal->getBounds(), juce::Rectangle<int> (0, 0, 300, 200));
    EXPECT_EQ (refusal->GetToolbar(), nullptr);
    EXPECT_EQ (refusal->GetContent(), nullptr);
    EXPECT_EQ (refusal->GetMessageHandler(), nullptr);
    // Without a registered editor the instance's messages have nowhere to go, which is right for a
    // window that has no content or message handler.
    EXPECT_EQ (others.back()->GetUIEventManager()->GetGuiMessageRelay().GetEditor(), nullptr) << "it registers nothing";
    const juce::Image shot = refusal->createComponentSnapshot (refusal->getLocalBounds());
    EXPECT_EQ (PixelAt (shot, 5, 5), juce::Colours::black);
    bool red = false;
    // Searches a band around the centre of the 300 by 200 window for one clearly red pixel, so the
    // result does not hang on exact glyph positions.
    for (int x = 50; x < 250 && ! red; ++x)
        for (int y = 90; y < 110 && ! red; ++y)
            red = PixelAt (shot, x, y).getRed() > 150 && PixelAt (shot, x, y).getGreen() < 80;
    EXPECT_TRUE (red) << "the refusal is written in red";
    refusal.reset();
    others.clear();
}

TEST_F (EditorComponentTest, TheConnectPopupSpinsForTenSecondsThenFails)
{
    // Captured by reference as the popup's clock, so moving this number moves time.
    int64_t now = 5000;
    Open();
    HWConnectPopUp& popup = *editor->GetConnectPopup();
    popup.SetClock ([&now] { return now; });
    editor->ShowConnectPopup();
    EXPECT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.GetMode(), ConnectPopupState::connecting);
    EXPECT_EQ (popup.GetTimerInterval(), 40);
    // 250 ticks at the popup's own 40 ms interval. The last comes at 15000, exactly ten seconds
    // after the start, and must still count as connecting; one millisecond more is a failure.
    for (now = 5040; now <= 15000; now += 40)
        popup.Tick();
    EXPECT_EQ (popup.GetMode(), ConnectPopupState::connecting);
    now = 15001;
    popup.Tick();
    EXPECT_EQ (popup.GetMode(), ConnectPopupState::failed);
    // The interval grows to a second on failure, so the next tick is the one that hides the popup.
    EXPECT_EQ (popup.GetTimerInterval(), 1000);
    popup.Tick();
    EXPECT_FALSE (popup.isVisible()) << "the failure shows for a second";
    EXPECT_TRUE (dialogs.messageBoxes.empty()) << "a time-out asks for no warning";
}

TEST_F (EditorComponentTest, ControllerStatesMoveThePopupAndAFailureWhileConnectingWarnsOfTheMidiPorts)
{
    Open();
    HWConnectPopUp& popup = *editor->GetConnectPopup();
    editor->ShowConnectPopup();
    // State 0 during the connecting phase is a reported failure, unlike the time-out above, and it
    // arms the warning.
    editor->parameterChanged (P::controllerState, 0.0f);
    EXPECT_EQ (popup.GetMode(), ConnectPopupState::failed);
    EXPECT_TRUE (popup.GetWarnAfterHide());
    // The warning waits until the popup has gone, so it is this tick that brings up the message
    // box.
    popup.Tick();
    EXPECT_FALSE (popup.isVisible());
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Warning: MIDI Ports");
    EXPECT_NE (dialogs.messageBoxes[0].extraComponent, nullptr) << "with its \"Don't show this message again\" toggle";

    // Dismissed once for good, or in the stand-alone host, it is not shown.
    for (const auto& [id, value] : { std::pair<int, float> { P::midiPortsWarningDismissed, 1.0f }, { P::syncMode, 1.0f } })
    {
        // Both values are cleared first, so that each pass tests one reason for silence by itself.
        Store (P::midiPortsWarningDismissed, 0.0f);
        Store (P::syncMode, 0.0f);
        Store (id, value);
        editor->ShowConnectPopup();
        editor->parameterChanged (P::controllerState, 0.0f);
        popup.Tick();
        // Still the one box from above; the list is not emptied, so a second warning would show up
        // here.
        EXPECT_EQ (dialogs.messageBoxes.size(), 1u) << id;
    }

    Store (P::syncMode, 0.0f);
    editor->parameterChanged (P::controllerState, 3.0f);
    EXPECT_EQ (popup.GetMode(), ConnectPopupState::succeeded);
    // The same state 0 now follows a success, so it means a disconnection and not a failed
    // attempt.
    editor->parameterChanged (P::controllerState, 0.0f);
    EXPECT_EQ (popup.GetMode(), ConnectPopupState::disconnecting);
}

TEST_F (EditorComponentTest, TheFirmwareTableDecidesWhetherAndHowTheEditorAsks)
{
    Open();
    struct Case
    {
        int major, minor, patch;
        float syncMode;
        // Points to one of the FirmwareCheck texts, or is null.
        const char* text; // null: nothing is asked
    };
    // 1.1.2 is the lowest version here that passes. 0.9.9 still asks although its last two numbers
    // are larger, and 2.0.0 passes although they are smaller, so the major number decides first.
    // The sync mode does not change whether it asks, only which text appears.
    const Case cases[] = {
        { 1, 1, 1, 4.0f, FirmwareCheck::pointToPrograms }, { 1, 1, 2, 4.0f, nullptr }, { 2, 0, 0, 4.0f, nullptr },
        { 0, 9, 9, 4.0f, FirmwareCheck::pointToPrograms }, { 1, 1, 1, 1.0f, FirmwareCheck::askToUpdate }, { 1, 1, 2, 1.0f, nullptr },
    };
    for (const Case& c : cases)
    {
        dialogs.messageBoxes.clear();
        // The three parts of the version lie in three consecutive parameters.
        Store (P::controllerFirmwareVersion, (float) c.major);
        Store (P::controllerFirmwareVersion + 1, (float) c.minor);
        Store (P::controllerFirmwareVersion + 2, (float) c.patch);
        Store (P::syncMode, c.syncMode);
        editor->CheckControllerFirmware (1);
        if (c.text == nullptr)
        {
            EXPECT_TRUE (dialogs.messageBoxes.empty()) << c.major << "." << c.minor << "." << c.patch;
            continue;
        }
        ASSERT_EQ (dialogs.messageBoxes.size(), 1u) << c.major << "." << c.minor << "." << c.patch;
        EXPECT_EQ (dialogs.messageBoxes[0].title, "Warning");
        EXPECT_EQ (dialogs.messageBoxes[0].message, c.text);
        // In sync mode 1 the box is a question with two buttons; otherwise it is a notice with
        // one.
        EXPECT_EQ (dialogs.messageBoxes[0].buttons.size(), c.syncMode == 1.0f ? 2u : 1u);
    }
    dialogs.messageBoxes.clear();
    editor->CheckControllerFirmware (3);
    EXPECT_TRUE (dialogs.messageBoxes.empty()) << "only the full-size controller is checked";
}

TEST_F (EditorComponentTest, TheFirstHiddenWordTogglesSoundDesignerModeForTheNextEditorOnly)
{
    Open();
    ASSERT_NE (NorvellFindFolder::GetExistingInstance(), nullptr);
    const juce::File prefs = NorvellFindFolder::GetExistingInstance()->GetPresetEditPrefsFile();
    // Checked before any typing, because the word creates and deletes this file and must not touch
    // a user's own settings.
    ASSERT_TRUE (prefs.isAChildOf (DataFolder())) << "the private data folder";
    Type ("mulk");
    ASSERT_TRUE (prefs.existsAsFile());
    EXPECT_EQ (VXDSettingsFile (prefs).GetValue (SoundDesignerModeFile::key), "1");
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].message, SoundDesignerModeFile::enabledText);
    // The file has changed but the parameter has not: the open editor keeps the mode it started
    // with.
    EXPECT_FLOAT_EQ (Get (P::soundDesignerMode), 0.0f) << "the mode takes effect with the next editor";

    Type ("mulk");
    EXPECT_TRUE (prefs.existsAsFile()) << "without the pause the word is not recognised";
    // Stands for the pause after a word. Once it has ticked, the same word is recognised again and
    // switches the mode back by deleting the file.
    editor->TimerTick (VXDEditorComponent::typedWordTimer);
    Type ("mulk");
    EXPECT_FALSE (prefs.existsAsFile());
    EXPECT_EQ (dialogs.messageBoxes.back().message, SoundDesignerModeFile::disabledText);

    // Switches the mode on once more, so that the editor opened next has a file to read.
    editor->TimerTick (VXDEditorComponent::typedWordTimer);
    Type ("mulk");
    editor.reset();
    Open();
    EXPECT_FLOAT_EQ (Get (P::soundDesignerMode), 1.0f) << "the next editor reads it";
}

TEST_F (EditorComponentTest, TheOtherHiddenWordsToggleTheSkinAndTheLightLook)
{
    Open();
    Type ("drevalin");
    // The word works as a switch: skin 4 the first time and back to 0 after the pause.
    EXPECT_FLOAT_EQ (Get (P::skin), 4.0f);
    editor->TimerTick (VXDEditorComponent::typedWordTimer);
    Type ("drevalin");
    EXPECT_FLOAT_EQ (Get (P::skin), 0.0f);
    editor->TimerTick (VXDEditorComponent::typedWordTimer);
    Type ("tobelquim");
    auto* panel = dynamic_cast<VXDVexelMainPanel*> (editor->GetContent()->GetControllerPanel());
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->IsBackdrop()) << "the full-size panel draws its silhouette";
    EXPECT_TRUE (editor->GetContent()->GetUpperScreen().HasBackdrop());
    EXPECT_TRUE (editor->GetContent()->GetLowerScreen().HasBackdrop());
    // Other keys are left to the window.
    EXPECT_FALSE (editor->HandleTypedKey (juce::KeyPress ('x', 0, 'x')));
}

TEST_F (EditorComponentTest, ALearnedPadNoteMakesThePadsMapCustomAndScreenRequestsSlideTheScreens)
{
    Open();
    Store (P::midiMapPreset, 2.0f);
    // 3047 is a pad's target, so learning a note turns the preset from 2 into 0, the custom map.
    editor->HandleNoteLearned (3047, 60);
    EXPECT_FLOAT_EQ (Get (P::midiMapPreset), 0.0f);
    Store (P::midiMapPreset, 2.0f);
    editor->HandleNoteLearned (3056, 60);
    EXPECT_FLOAT_EQ (Get (P::midiMapPreset), 2.0f) << "a bank target is no pad";

    VXDContentComponent& content = *editor->GetContent();
    // Requests 2 and 5 open the lower and the upper screen; 9 is sent afterwards with no check of
    // its own and must simply do no harm.
    editor->parameterChanged (P::screenRequest, 2.0f);
    EXPECT_TRUE (content.GetLowerScreen().isVisible());
    editor->parameterChanged (P::screenRequest, 5.0f);
    EXPECT_TRUE (content.GetUpperScreen().isVisible());
    editor->parameterChanged (P::screenRequest, 9.0f);
    // Progress below 1 shows the render popup, and reaching 1 hides it.
    editor->parameterChanged (P::exportProgress, 0.25f);
    EXPECT_TRUE (editor->GetRenderPopup()->isVisible());
    editor->parameterChanged (P::exportProgress, 1.0f);
    EXPECT_FALSE (editor->GetRenderPopup()->isVisible());
}

TEST_F (EditorComponentTest, TheEditorsInterfaceAnswersFromTheProcessor)
{
    Open();
    Store (P::skin, 2.7f);
    Store (P::controllerModel, 1.0f);
    // The stored 2.7 is cut to 2, not rounded to 3.
    EXPECT_EQ (editor->GetSkin(), 2);
    EXPECT_EQ (editor->GetControllerModel(), 1);
    EXPECT_EQ (editor->GetUndoManager(), &processor->GetUndoManager());
    EXPECT_NE (editor->GetSampleEditorListener(), nullptr);
    EXPECT_NE (editor->GetPresetChunkInterface(), nullptr);
    // Compared with the processor's own count, so the test holds whatever number of effects there
    // is.
    EXPECT_EQ (editor->GetRollerEffectCount(), processor->GetRollerEffectChoiceCount());
    // Closing tells the processor and detaches the editor from the instance.
    editor.reset();
    EXPECT_FALSE (processor->IsEditorOpen());
    EXPECT_EQ (processor->GetUIEventManager()->GetGuiMessageRelay().GetEditor(), nullptr);
    EXPECT_FLOAT_EQ (Get (P::panelHelp), 0.0f);
}

/** The instrument editors' windows stay shut: the random run is about the editor, and it may have no display to show them on. */
class NoInstrumentWindows final : public InstrumentWindowFactory
{
public:
    // The previous factory is fetched in the initialiser list, before the body installs this one;
    // the other way round, `defaults` would refer to this object and creating a tree would call
    // itself without end.
    NoInstrumentWindows() : defaults (InstrumentWindowFactory::Get()) { InstrumentWindowFactory::Set (this); }
    ~NoInstrumentWindows() override { InstrumentWindowFactory::Set (nullptr); }
    std::unique_ptr<ModuleGraphWindow> CreateModuleGraphWindow (const Services&) override { return nullptr; }
    void OpenInstrumentParamAssignWindow (const Services&, int, int) override {}
    std::unique_ptr<SampleInstrumentTree> CreateSampleInstrumentTree (VXDPresetChunkManager* chunks, SampleEditorListener* listener) override
    {
        // Trees are still made by the factory found at construction, so the sample editor's own
        // code stays part of the run.
        return defaults.CreateSampleInstrumentTree (chunks, listener);
    }

private:
    InstrumentWindowFactory& defaults;
};

TEST_F (EditorComponentTest, RandomMessagesEchoesKeysAndTicksLeaveTheEditorWhole)
{
    NoInstrumentWindows noWindows;
    // Message 48 opens the library browser, a window of its own.
    vexel_test::PrepareTestDisplay();
    Open();
    // Fixed seed, so that a failing step comes back at the same place on each run.
    juce::Random random (20251);
    const std::vector<int> types = { 2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 21, 23, 26, 29, 30, 31, 32, 34, 35, 36, 44, 45, 48, 49 };
    const std::vector<int> ids = { P::controllerState, P::screenRequest, P::erase, P::midiMapPreset, P::exportProgress, P::skin };
    for (int step = 0; step < 2000; ++step)
    {
        // A fresh answer, 0 or 1, for any message box this step may open, so both ways out of a
        // question are taken over the run.
        dialogs.messageBoxAnswers = { random.nextInt (2) };
        switch (random.nextInt (5))
        {
            // Two of the five draws, so messages make up about two fifths of the steps.
            case 0:
            case 1:
            {
                const int type = types[(size_t) random.nextInt ((int) types.size())];
                // Zero to six ints, whatever the type expects, so handlers meet messages that are
                // too short as well.
                auto message = std::make_unique<NJGuiMessage> ((uint32_t) random.nextInt (7), 0);
                for (uint32_t i = 0; i < message->GetNumInts(); ++i)
                    message->SetInt (i, random.nextInt (3) == 0 ? random.nextInt() : random.nextInt (20) - 2);
                // About one message in twenty is null, which the handlers must also accept.
                editor->SendGuiMessage (type, random.nextInt (20) == 0 ? nullptr : std::move (message), true);
                break;
            }
            // Values from -1 to 8, so states and requests outside the expected range occur too.
            case 2: editor->parameterChanged (ids[(size_t) random.nextInt ((int) ids.size())], (float) (random.nextInt (10) - 1)); break;
            case 3:
            {
                // The fifteen different letters of the three hidden words, so a draw is always a
                // letter that could continue one of them.
                const juce::juce_wchar c = (juce::juce_wchar) ("mulkdrevaintobq"[random.nextInt (15)]);
                editor->HandleTypedKey (juce::KeyPress ((int) c, 0, c));
                break;
            }
            default:
                editor->TimerTick (random.nextBool() ? VXDEditorComponent::typedWordTimer : VXDEditorComponent::modelChangeTimer);
                editor->GetConnectPopup()->Tick();
                // Ends the slides at once, so that the close timer ticked next may find its screen
                // at rest and hide it.
                editor->GetContent()->GetAnimator().cancelAllAnimations (true);
                editor->GetContent()->TimerTick (random.nextInt (2));
                break;
        }
        if (step % 200 == 0)
            Pump (1);
        // The editor must not become lower than 484 after any step.
        ASSERT_GE (editor->getHeight(), 484);
    }
    // Delivers what is still queued while the editor exists, before TearDown closes it.
    Pump (20);
}
