/*
 * Drives a real plug-in editor with the openModuleGraph message and checks the window that comes
 * of it. The message opens nothing while sound-designer mode is off; with it on, the first message
 * makes a window, closing only hides that window, and the next message shows the same one for
 * another drum. The window goes when the editor is destroyed.
 */
#include "tests/PlugInsVST/VXD/gui/shell/EditorTestSupport.h"
#include "tests/support/TestDisplay.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/graph/PluginEditorWindow.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
// Looks through JUCE's own list of top-level windows, so the test needs no access to the editor's
// members. Null means that no such window exists, hidden or shown.
PluginEditorWindow* FindGraphWindow()
{
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = dynamic_cast<PluginEditorWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            return window;
    return nullptr;
}

std::unique_ptr<NJGuiMessage> Drum (int drum)
{
    auto message = std::make_unique<NJGuiMessage> (1u, 0u);
    message->SetInt (0, drum);
    return message;
}
} // namespace

TEST_F (EditorTest, MessageThirteenOpensThePresetEditorOnTheDrumInSoundDesignerModeOnly)
{
    if (! PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    auto processor = OpenProcessor();
    ASSERT_NE (processor, nullptr);
    auto editor = OpenEditor (*processor);
    ASSERT_NE (editor, nullptr);
    Pump (50);
    auto mode = [&] (float value) {
        processor->GetUIEventManager()->SetParameter (ParameterIds::soundDesignerMode, value, false, true, false, false, false, true, true);
    };

    mode (0.0f);
    editor->SendGuiMessage (NJGuiMessageType::openModuleGraph, Drum (3), true);
    EXPECT_EQ (FindGraphWindow(), nullptr);

    mode (1.0f);
    editor->SendGuiMessage (NJGuiMessageType::openModuleGraph, Drum (3), true);
    PluginEditorWindow* window = FindGraphWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Preset Editor");
    EXPECT_TRUE (window->isVisible());
    // The message counts drums from 0 and the graph counts tracks from 1: drum 3 gives track 4,
    // and drum 0 below gives track 1.
    EXPECT_EQ (window->GetDocument().GetGraph().GetTrack(), 4);
    EXPECT_EQ (window->GetDocument().GetViewport().getName(), "Editor Panel");
    EXPECT_GT (window->GetDocument().GetCanvas().GetNumModuleBoxes(), 0);

    // Closing hides it; the next drum reuses it.
    window->closeButtonPressed();
    EXPECT_FALSE (window->isVisible());
    editor->SendGuiMessage (NJGuiMessageType::openModuleGraph, Drum (0), true);
    EXPECT_EQ (FindGraphWindow(), window);
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->GetDocument().GetGraph().GetTrack(), 1);
    Pump (20);
    editor.reset();
    EXPECT_EQ (FindGraphWindow(), nullptr);
}
