// The sample-instrument editor window of sound-designer mode: a real window,
// so these tests need a display (they run under xvfb-run).

#include "EditorTestSupport.h"

#include "tests/support/TestDisplay.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/shell/InstrumentWindowFactory.h"
#include "VXD/gui/shell/SampleInstrumentEditorWindow.h"
#include "VXD/parameters/ParameterId.h"

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
namespace P = ParameterIds;

// Counts rebuilds in an int that belongs to the factory below, because the tree itself is handed
// away as a unique_ptr and the test keeps no other hold on it.
class CountingTree : public SampleInstrumentTree
{
public:
    explicit CountingTree (int& rebuilds) : rebuilds (rebuilds) {}
    void RebuildTree() override { ++rebuilds; }
    int& rebuilds;
};

// Supplies counting trees and opens no other instrument window. It is installed by raw pointer, so
// it must stay alive for as long as it is installed.
class Trees : public InstrumentWindowFactory
{
public:
    std::unique_ptr<ModuleGraphWindow> CreateModuleGraphWindow (const Services&) override { return nullptr; }
    void OpenInstrumentParamAssignWindow (const Services&, int, int) override {}
    std::unique_ptr<SampleInstrumentTree> CreateSampleInstrumentTree (VXDPresetChunkManager*, SampleEditorListener* listener) override
    {
        // Kept so that the test can check that the tree is given the editor's own sample-editor
        // listener.
        lastListener = listener;
        return std::make_unique<CountingTree> (rebuilds);
    }
    int rebuilds = 0;
    SampleEditorListener* lastListener = nullptr;
};
} // namespace

TEST_F (EditorTest, MessageFortySevenShowsOneWindowAndEachShowingRebuildsItsTree)
{
    if (! PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    // Declared before the processor and the editor, so it is destroyed after both of them however
    // the test ends.
    Trees trees;
    InstrumentWindowFactory::Set (&trees);
    auto processor = OpenProcessor();
    ASSERT_NE (processor, nullptr);
    processor->GetUIEventManager()->SetParameter (P::controllerDetection, 0.0f, false, true, false, false, false, true, true);
    auto editor = OpenEditor (*processor);
    ASSERT_NE (editor, nullptr);
    const auto open = [&] { editor->SendGuiMessage (NJGuiMessageType::openSampleInstrumentEditor, std::make_unique<NJGuiMessage> (1, 0), true); };

    // The first request comes while the mode is off and must make no window or tree, which is why
    // the rebuild count is 1 after the second request.
    open();
    EXPECT_EQ (editor->GetMessageHandler()->GetScreens().GetSampleEditorWindow(), nullptr) << "only in sound-designer mode";
    processor->GetUIEventManager()->SetParameter (P::soundDesignerMode, 1.0f, false, true, false, false, false, true, true);
    open();
    SampleInstrumentEditorWindow* window = editor->GetMessageHandler()->GetScreens().GetSampleEditorWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_EQ (window->getName(), "Sample Instrument Editor");
    EXPECT_EQ (trees.lastListener, editor->GetSampleEditorListener());
    EXPECT_EQ (trees.rebuilds, 1);
    open();
    EXPECT_EQ (editor->GetMessageHandler()->GetScreens().GetSampleEditorWindow(), window) << "the same window";
    EXPECT_EQ (trees.rebuilds, 2) << "hidden, then shown: rebuilt";

    window->closeButtonPressed();
    EXPECT_FALSE (window->isVisible());
    open();
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (trees.rebuilds, 3);

    // Asks for 100 by 100, below both limits, and must get at least 500 by 400.
    window->setBoundsConstrained (juce::Rectangle<int> (window->getX(), window->getY(), 100, 100));
    EXPECT_GE (window->getWidth(), 500);
    EXPECT_GE (window->getHeight(), 400);
    // The editor goes before the processor it was opened on, and the factory pointer is cleared
    // last, while `trees` still exists.
    editor.reset();
    processor.reset();
    InstrumentWindowFactory::Set (nullptr);
}
