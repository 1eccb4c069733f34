/*
 * Checks which service answers a dialog and what each one returns. A service set through
 * ScopedDialogService comes first; otherwise DialogService::Get goes by the environment, giving
 * the dismissing service in dismissing mode or without a display, and the toolkit's service in the
 * remaining cases. The tests change the process's environment variables, so each puts back what it
 * changed. Checks that need the toolkit's service or its windows run only where there is a
 * display.
 */
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/DismissingDialogService.h"
#include "platform/dialogs/JuceDialogService.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
/** Without the test main's dismissing mode, as a user's run has it. */
class DialogServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The value is copied into a string because the pointer from getenv may no longer be valid
        // once the variable is unset.
        if (const char* mode = std::getenv (platform::DialogService::modeVariable))
            savedMode = mode;
        unsetenv (platform::DialogService::modeVariable);
    }
    void TearDown() override
    {
        // An empty savedMode means there is nothing to put back, so a test that sets the variable
        // itself has to unset it again.
        if (! savedMode.empty())
            setenv (platform::DialogService::modeVariable, savedMode.c_str(), 1);
    }

    // As a member, the toolkit is up before SetUp runs and is shut down only after TearDown.
    juce::ScopedJuceInitialiser_GUI toolkit;
    std::string savedMode;
};
} // namespace

TEST_F (DialogServiceTest, TheDismissingModeAnswersEveryDialogAtOnceUnlessAServiceIsSet)
{
    // Set after the fixture has cleared the variable: Get has to notice the mode when called, not
    // only at program start.
    setenv (platform::DialogService::modeVariable, platform::DialogService::dismissMode, 1);
    auto& dismissing = platform::DialogService::Get();
    EXPECT_NE (dynamic_cast<platform::DismissingDialogService*> (&dismissing), nullptr);

    platform::MessageBoxRequest box;
    box.title = "Error";
    box.message = "Can not find it:\n/nowhere";
    box.buttons = { { "Locate", 1 }, { "Cancel", 0 } };
    // Dismissing gives 0, which is Cancel's value here, and not 1 for the first button.
    EXPECT_EQ (dismissing.ShowMessageBox (box), 0);
    platform::FileChooserRequest chooser;
    chooser.kind = platform::FileChooserRequest::Kind::folder;
    EXPECT_EQ (dismissing.ChooseFile (chooser), std::nullopt);
    juce::PopupMenu menu;
    menu.addItem (3, "Three");
    // 0 is the toolkit's own result for a menu closed without a choice; the only item has id 3.
    EXPECT_EQ (dismissing.ShowPopupMenu (menu, {}), 0);

    vexel_test::ScriptedDialogService script;
    {
        // The block ends the scope of the script, so that the checks after it depend on the
        // environment again.
        platform::ScopedDialogService use (script);
        EXPECT_EQ (&platform::DialogService::Get(), &script) << "a service that is set answers first";
    }
    setenv (platform::DialogService::modeVariable, "show", 1);
    // Without a display the dismissing service would answer in this mode too, as the next test
    // shows, so the check needs one.
    if (std::getenv ("DISPLAY") != nullptr)
    {
        EXPECT_NE (dynamic_cast<platform::JuceDialogService*> (&platform::DialogService::Get()), nullptr)
            << "any other mode shows the toolkit's dialogs";
    }
    unsetenv (platform::DialogService::modeVariable);
}

TEST_F (DialogServiceTest, WithoutADisplayEveryDialogIsDismissedNotShown)
{
    // A headless run (a server, a script over ssh) must not reach the toolkit's
    // windows: they need an X display and crash the process without one.
    const char* display = std::getenv ("DISPLAY");
    // The text is copied before the loop changes the variable; afterwards the old pointer is only
    // compared with null and not read.
    const std::string savedDisplay = display != nullptr ? display : "";
    // An empty DISPLAY and an unset one both have to count as no display.
    for (const char* value : { "", static_cast<const char*> (nullptr) })
    {
        if (value == nullptr)
            unsetenv ("DISPLAY");
        else
            setenv ("DISPLAY", value, 1);
        EXPECT_NE (dynamic_cast<platform::DismissingDialogService*> (&platform::DialogService::Get()), nullptr);
        platform::MessageBoxRequest box;
        box.title = "Error";
        box.message = "Can not find Vexel Library folder";
        box.buttons = { { "Locate", 1 }, { "Cancel", 0 } };
        EXPECT_EQ (platform::DialogService::Get().ShowMessageBox (box), 0);
    }
    // Later tests in the same process need the display back. If there was none, the last pass of
    // the loop has already left the variable unset.
    if (display != nullptr)
        setenv ("DISPLAY", savedDisplay.c_str(), 1);
}

TEST_F (DialogServiceTest, TheToolkitServiceIsInUseUntilAnotherIsSetAndComesBackAfter)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "the toolkit's dialogs need a display (run under xvfb-run)";
    EXPECT_NE (dynamic_cast<platform::JuceDialogService*> (&platform::DialogService::Get()), nullptr);
    vexel_test::ScriptedDialogService outer, inner;
    {
        platform::ScopedDialogService useOuter (outer);
        EXPECT_EQ (&platform::DialogService::Get(), &outer);
        {
            // Two services are nested to show that leaving the inner scope brings back the outer
            // one, not the default from the environment.
            platform::ScopedDialogService useInner (inner);
            EXPECT_EQ (&platform::DialogService::Get(), &inner);
        }
        EXPECT_EQ (&platform::DialogService::Get(), &outer) << "the previous service comes back";
    }
    EXPECT_NE (dynamic_cast<platform::JuceDialogService*> (&platform::DialogService::Get()), nullptr);
}

TEST_F (DialogServiceTest, AScriptAnswersBoxesChoosersAndMenusInOrderThenWithDefaults)
{
    vexel_test::ScriptedDialogService script;
    // Answers are used from the front: three boxes get 1, then 0, then the default 0 because the
    // list has run out.
    script.messageBoxAnswers = { 1, 0 };
    script.fileAnswers = { juce::File ("/tmp/chosen.wav") };
    script.menuAnswers = { 7 };
    platform::ScopedDialogService use (script);
    auto& dialogs = platform::DialogService::Get();

    platform::MessageBoxRequest box;
    box.title = "Replace";
    EXPECT_EQ (dialogs.ShowMessageBox (box), 1);
    EXPECT_EQ (dialogs.ShowMessageBox (box), 0);
    EXPECT_EQ (dialogs.ShowMessageBox (box), 0) << "out of answers: dismissed";
    // The box that found no answer is recorded as well, so a test can count the dialogs shown
    // whatever their answers were.
    EXPECT_EQ (script.messageBoxes.size(), 3u);

    platform::FileChooserRequest chooser;
    chooser.kind = platform::FileChooserRequest::Kind::folder;
    EXPECT_EQ (dialogs.ChooseFile (chooser), std::optional<juce::File> (juce::File ("/tmp/chosen.wav")));
    EXPECT_EQ (dialogs.ChooseFile (chooser), std::nullopt);
    // The last recorded request is the one that got no file, so requests are kept whether or not
    // an answer was there.
    EXPECT_EQ (script.fileChoosers.back().kind, platform::FileChooserRequest::Kind::folder);

    juce::PopupMenu menu;
    menu.addItem (7, "Seven");
    EXPECT_EQ (dialogs.ShowPopupMenu (menu, {}), 7);
    EXPECT_EQ (dialogs.ShowPopupMenu (menu, {}), 0);
    EXPECT_EQ (script.menusShown, 2);
}

TEST_F (DialogServiceTest, TheToolkitAlertWindowHoldsTheRequestedButtonsAndLookAndFeel)
{
    if (! vexel_test::PrepareTestDisplay())
        GTEST_SKIP() << "an alert window needs a display (run under xvfb-run)";
    juce::LookAndFeel_V2 look;
    platform::MessageBoxRequest request;
    request.title = "Title";
    request.message = "Message";
    request.icon = juce::MessageBoxIconType::QuestionIcon;
    request.buttons = { { "Yes", 1 }, { "No", 0 } };
    request.lookAndFeel = &look;
    // The window is only built, not run, so no modal loop has to be ended here.
    const auto window = platform::JuceDialogService::MakeAlertWindow (request);
    EXPECT_EQ (window->getName(), "Title");
    EXPECT_EQ (window->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
    EXPECT_EQ (window->getNumButtons(), 2);
    // Addresses are compared, because the window has to use this very object and not another of
    // the same class.
    EXPECT_EQ (&window->getLookAndFeel(), &look);
    // Detaches the window from look, which belongs to this test and not to the window.
    window->setLookAndFeel (nullptr);
}

TEST_F (DialogServiceTest, TheToolkitChooserIsDrawnWithTheRequestedLookAndFeelAndCancelsToNothing)
{
    if (! vexel_test::PrepareTestDisplay())
        GTEST_SKIP() << "a chooser window needs a display (run under xvfb-run)";

    // Cancels the chooser from inside its modal loop, as a user would.
    struct Canceller : juce::Timer
    {
        juce::LookAndFeel* seenLook = nullptr;
        // Tells a chooser that never appeared from one that appeared with the wrong look.
        bool sawChooser = false;
        void timerCallback() override
        {
            // Ticks arrive while ChooseFile runs its modal loop on this thread. Until the chooser
            // is the modal component the cast gives null, and the next tick, 50 ms later, tries
            // again.
            auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
            if (box == nullptr)
                return;
            stopTimer();
            sawChooser = true;
            // Read before the modal state ends, since the box may be gone once ChooseFile returns;
            // only the address is kept for the check.
            seenLook = &box->getLookAndFeel();
            // Ending with 0 is how a chooser reports Cancel, which ChooseFile has to turn into no
            // file.
            box->exitModalState (0);
        }
    } canceller;
    // Started before ChooseFile, because that call does not return until the chooser is closed.
    canceller.startTimer (50);

    juce::LookAndFeel_V2 look;
    platform::FileChooserRequest request;
    request.kind = platform::FileChooserRequest::Kind::openFile;
    request.title = "Load a sample";
    request.initialLocation = juce::File::getSpecialLocation (juce::File::tempDirectory);
    request.patterns = "*.wav;*.aif";
    request.lookAndFeel = &look;
    // Used directly and not through Get, so neither the mode variable nor a service set elsewhere
    // can take its place.
    platform::JuceDialogService toolkitDialogs;
    EXPECT_EQ (toolkitDialogs.ChooseFile (request), std::nullopt);
    EXPECT_TRUE (canceller.sawChooser);
    EXPECT_EQ (canceller.seenLook, &look);
}
