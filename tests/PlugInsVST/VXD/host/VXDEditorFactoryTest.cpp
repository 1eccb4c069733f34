/*
 * Checks that the processor takes its editor from the factory that VXDEditorFactory::Set installed
 * last, and that it follows the life of that editor. The tests open a processor, install a factory
 * and then ask for an editor, since hasEditor and createEditorIfNeeded answer by the factory in
 * place at that moment. Closing takes two steps in a fixed order: editorBeingDeleted, then the
 * deletion. The installed factory is shared state, so the fixture puts the earlier one back.
 */
#include "ProcessorTestSupport.h"

#include "VXD/gui/shell/VXDPluginEditorFactory.h"
#include "VXD/gui/shell/VXDProcessorEditorHost.h"
#include "VXD/host/VXDEditorFactory.h"
#include "VXD/parameters/ParameterId.h"

#include "tests/support/BenchEditor.h"

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
/** A factory that makes the bench editor on the processor's own answers. */
class BenchFactory : public VXDEditorFactory
{
public:
    bool MakesEditor() const noexcept override { return true; }
    juce::AudioProcessorEditor* CreateEditor (VXDAudioProcessor& processor) override
    {
        // The host has to exist before the editor, which is handed a reference to it. Kept in the
        // factory, it lives on after the editor is gone.
        hosts.push_back (std::make_unique<VXDProcessorEditorHost> (processor));
        return new BenchEditor (processor, *hosts.back(), &processor.GetMidiManager());
    }
    // Held by pointer, so growing the vector does not move a host that an editor was given.
    std::vector<std::unique_ptr<VXDProcessorEditorHost>> hosts;
};

class EditorFactoryTest : public ProcessorTest
{
protected:
    ~EditorFactoryTest() override { VXDEditorFactory::Set (previous); }
    // Read while the fixture is built, before a test body can install its own factory.
    VXDEditorFactory* previous = VXDEditorFactory::Get();
};
} // namespace

TEST_F (EditorFactoryTest, WithoutAFactoryThatMakesOneTheProcessorOffersNoEditor)
{
    auto processor = Open();
    ASSERT_NE (processor, nullptr);
    VXDEditorFactory::Set (nullptr);
    EXPECT_FALSE (processor->hasEditor());
    EXPECT_EQ (processor->createEditorIfNeeded(), nullptr);
}

TEST_F (EditorFactoryTest, ThePlugInsFactoryMakesTheEditorComponent)
{
    auto processor = Open();
    ASSERT_NE (processor, nullptr);
    VXDEditorFactory::Set (&VXDPluginEditorFactory::Get());
    EXPECT_TRUE (processor->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (processor->IsEditorOpen());
    EXPECT_EQ (editor->getWidth(), 920);
    // JUCE expects this notice while the editor still exists: it clears the processor's pointer to
    // the active editor, which would dangle after the reset.
    processor->editorBeingDeleted (editor.get());
    editor.reset();
    EXPECT_FALSE (processor->IsEditorOpen());
}

TEST_F (EditorFactoryTest, AFactorysEditorWritesThroughTheProcessorAndItsDeletionClosesIt)
{
    auto processor = Open();
    ASSERT_NE (processor, nullptr);
    BenchFactory factory;
    VXDEditorFactory::Set (&factory);
    EXPECT_TRUE (processor->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (processor->IsEditorOpen());
    EXPECT_TRUE (processor->GetKernel()->GetGuiEcho()) << "the kernel mirrors to the open editor";

    auto& gui = dynamic_cast<NJGuiInterface&> (*editor);
    gui.SetParameter (NJGuiInterface::set, ParameterIds::tempo, 0.4f, true, 0, 0);
    EXPECT_FLOAT_EQ (processor->GetParameter (ParameterIds::tempo), 0.4f);
    EXPECT_FLOAT_EQ (gui.GetParameter (ParameterIds::tempo), 0.4f);
    EXPECT_TRUE (gui.GetParameterName (ParameterIds::tempo).isNotEmpty());
    EXPECT_EQ (gui.GetMidiManager(), &processor->GetMidiManager());

    processor->editorBeingDeleted (editor.get());
    editor.reset();
    EXPECT_FALSE (processor->IsEditorOpen());
    EXPECT_FALSE (processor->GetKernel()->GetGuiEcho());
}
