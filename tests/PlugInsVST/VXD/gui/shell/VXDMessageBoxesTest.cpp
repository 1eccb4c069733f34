/*
 * Checks what the OK and OK/Cancel message boxes ask the dialog service for, and how a button's
 * number becomes their result. Two tests put a scripted service in place for a scope, call the box
 * function, then read the request it recorded: title, message, icon, look and feel, and buttons.
 * The last test uses the JUCE service instead, so a real modal window opens and a timer has to
 * answer it. The dialog look and feel must exist before a box is shown, which is why the fixture
 * creates it around each test.
 */
#include "VXD/gui/shell/VXDDialogLookAndFeel.h"
#include "VXD/gui/shell/VXDMessageBoxes.h"

#include "platform/dialogs/JuceDialogService.h"
#include "tests/support/ScriptedDialogService.h"

#include "tests/support/TestDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>


using namespace NORVELL_VEXEL;

namespace
{
struct ButtonTexts
{
    std::vector<std::string> texts;
    std::vector<int> results;
};

// Splits the buttons into two parallel vectors in request order, so a test can check captions and
// result numbers with one comparison each.
ButtonTexts Texts (const platform::MessageBoxRequest& request)
{
    ButtonTexts t;
    for (const auto& b : request.buttons)
    {
        t.texts.push_back (b.text.toStdString());
        t.results.push_back (b.result);
    }
    return t;
}

// The toolkit is a member, so JUCE starts before SetUp and ends after TearDown; the look and feel
// is created and deleted inside that span.
class VXDMessageBoxesTest : public ::testing::Test
{
protected:
    void SetUp() override { VXDDialogLookAndFeel::CreateInstance(); }
    void TearDown() override { VXDDialogLookAndFeel::DeleteInstance(); }

    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::ScriptedDialogService dialogs;
};
} // namespace

TEST_F (VXDMessageBoxesTest, AnOkBoxHasOneOkButtonAndTheDialogLook)
{
    platform::ScopedDialogService use (dialogs);
    ShowOkMessageBox (2, "Export", "The project was exported.");
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    const auto& box = dialogs.messageBoxes[0];
    EXPECT_EQ (box.title, "Export");
    EXPECT_EQ (box.message, "The project was exported.");
    EXPECT_EQ (box.icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (box.lookAndFeel, VXDDialogLookAndFeel::GetInstance());
    const ButtonTexts buttons = Texts (box);
    EXPECT_EQ (buttons.texts, (std::vector<std::string> { "Ok" }));
    EXPECT_EQ (buttons.results, (std::vector<int> { 1 }));
}

TEST_F (VXDMessageBoxesTest, OkCancelBoxesNameTheirButtonsAndAnswerWithTheFirst)
{
    // An empty caption falls back on its own: "Replace" with "" shows "Replace" and "Cancel".
    // Button results are 1 for the first and 0 for the second whatever the captions say, and
    // answer 1 gives true.
    const struct
    {
        const char* first;
        const char* second;
        int answer;
        std::vector<std::string> shown;
        bool result;
    } cases[] = {
        { "", "", 1, { "Ok", "Cancel" }, true },
        { "", "", 0, { "Ok", "Cancel" }, false },
        { "Yes", "No", 1, { "Yes", "No" }, true },
        { "Yes", "No", 0, { "Yes", "No" }, false },
        { "Replace", "", 1, { "Replace", "Cancel" }, true },
    };
    for (const auto& c : cases)
    {
        // A fresh script per case keeps the recorded box count at one; a shared one would still
        // hold the earlier boxes.
        vexel_test::ScriptedDialogService script;
        script.messageBoxAnswers = { c.answer };
        platform::ScopedDialogService use (script);
        EXPECT_EQ (ShowOkCancelMessageBox (0, "Copy", "Copy pattern 3 over pattern 5?", c.first, c.second), c.result)
            << c.first << "/" << c.second << " answered " << c.answer;
        ASSERT_EQ (script.messageBoxes.size(), 1u);
        const ButtonTexts buttons = Texts (script.messageBoxes[0]);
        EXPECT_EQ (buttons.texts, c.shown);
        EXPECT_EQ (buttons.results, (std::vector<int> { 1, 0 }));
        EXPECT_EQ (script.messageBoxes[0].icon, juce::MessageBoxIconType::NoIcon);
    }
}

TEST_F (VXDMessageBoxesTest, TheToolkitServiceShowsARealAlertWindowAndReturnsTheClickedButton)
{
    if (! vexel_test::PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    // Answers the box from inside its modal loop, as a user would: by clicking "Yes".
    struct Clicker : juce::Timer
    {
        std::vector<std::string> seen;
        juce::Image snapshot;
        void timerCallback() override
        {
            // Ticks that come before the alert is modal find nothing and return with the timer
            // still running, so the search repeats 50 ms later.
            auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            if (alert == nullptr)
                return;
            // Stopping first makes this the one tick that handles the box; another would add the
            // captions to seen again.
            stopTimer();
            // The picture has to be taken while the window exists, as it is checked after the box
            // has closed.
            snapshot = alert->createComponentSnapshot (alert->getLocalBounds());
            for (auto* child : alert->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                {
                    seen.push_back (button->getButtonText().toStdString());
                    if (button->getButtonText() == "Yes")
                        button->triggerClick();
                }
        }
    } clicker;
    // The timer must run before the box is shown, because that call blocks until it is answered
    // and its modal loop is what delivers the ticks.
    clicker.startTimer (50);

    platform::JuceDialogService toolkitDialogs;
    platform::ScopedDialogService use (toolkitDialogs);
    EXPECT_TRUE (ShowOkCancelMessageBox (3, "Swap", "Swap the two banks?", "Yes", "No"));
    EXPECT_EQ (clicker.seen, (std::vector<std::string> { "Yes", "No" }));
    ASSERT_TRUE (clicker.snapshot.isValid());
    // Drawn by the dialog look and feel: a translucent black outline around a light panel.
    EXPECT_NEAR (clicker.snapshot.getPixelAt (0, 0).getAlpha(), 166, 4);
    // Alpha runs from 0 to 255, so 191 is about 75 % and the corner's 166 about 65 %; the margin
    // of 4 absorbs blending and rounding.
    EXPECT_NEAR (clicker.snapshot.getPixelAt (2, clicker.snapshot.getHeight() / 2).getAlpha(), 191, 4);
}
