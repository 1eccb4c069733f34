/*
 * Closes the main window again and again with different answers to the save question and counts
 * how often the program would end. A close must lead to the quit callback only if the document has
 * no unsaved changes or the user discards them. The steps build on each other, since window,
 * document and counter are shared.
 */
#include "StudioTestSupport.h"

#include "vexel-studio/MainAppWindow.h"
#include "vexel-studio/TemplateDocumentDialogs.h"

#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace NORVELL_STUDIO;
using namespace studio_test;

TEST (MainAppWindowTest, ClosingAsksTheSaveQuestionAndOnlyAnAnswerThatKeepsNothingUnsavedEndsTheProgram)
{
    if (! vexel_test::PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope (dialogs);
    // Declared before the window, which uses its hub and timers and so must be destroyed first.
    SimulatedRig rig;
    int quits = 0;
    VXDHWSettingComponent::Settings settings;
    settings.windows = false;
    settings.timers = &rig.timers;
    // The callback only counts, so the test carries on after a quit.
    MainAppWindow window (rig.hub, settings, [&quits] { ++quits; });
    EXPECT_EQ (window.getName(), "Vexel Controller Studio");
    EXPECT_FALSE (window.isResizable());
    auto& document = window.GetView().GetDocument();

    window.closeButtonPressed();
    EXPECT_EQ (quits, 1) << "nothing unsaved: no question";
    EXPECT_TRUE (dialogs.messageBoxes.empty());

    document.changed();
    dialogs.messageBoxAnswers.push_back (TemplateDocumentDialogs::cancelAnswer);
    window.closeButtonPressed();
    EXPECT_EQ (quits, 1) << "Cancel keeps the window";

    // Save, where nothing can be written: the error is shown and the window stays.
    document.setFile (juce::File ("/proc/self/status"));
    dialogs.messageBoxAnswers.push_back (TemplateDocumentDialogs::saveAnswer);
    window.closeButtonPressed();
    EXPECT_EQ (quits, 1) << "a failed save loses no changes";
    // Boxes pile up over the test; the error comes after the question, so it is the last one.
    EXPECT_EQ (dialogs.messageBoxes.back().title, "Error writing to file...");
    EXPECT_TRUE (document.hasChangedSinceSaved());

    // Discard: the program ends and nothing is written.
    const juce::File folder (vexel_test::FreshTestFolder().string());
    // This path could be written, so the file's absence below proves that Discard did not save.
    document.setFile (folder.getChildFile ("kept.vmc"));
    document.changed();
    dialogs.messageBoxAnswers.push_back (TemplateDocumentDialogs::discardAnswer);
    window.closeButtonPressed();
    EXPECT_EQ (quits, 2);
    EXPECT_FALSE (folder.getChildFile ("kept.vmc").exists());
}
