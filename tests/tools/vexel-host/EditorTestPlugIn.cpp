// A test plug-in library: the plug-in itself, whose editor is the test
// editor of real widgets (TestWidgetEditor), laid out for the tests that drive
// it through its window. As the plug-in's assembly does, it hands the
// editor's layer to the layers below before any instance opens.

#include "TestWidgetEditor.h"

#include "VXD/gui/shell/VXDEditorObjects.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/host/VXDEditorFactory.h"
#include "VXD/host/VXDProcessWideObjects.h"

#include <cstdlib>

namespace
{
using namespace NORVELL_VEXEL;

/** VEXEL_TEST_NO_EDITOR set: the plug-in makes no editor, as one without any. */
class TestEditorFactory final : public VXDEditorFactory
{
public:
    bool MakesEditor() const noexcept override { return std::getenv ("VEXEL_TEST_NO_EDITOR") == nullptr; }
    juce::AudioProcessorEditor* CreateEditor (VXDAudioProcessor& processor) override { return new vexel_test::TestWidgetEditor (processor); }
};

TestEditorFactory factory;

const bool assembled = [] {
    VXDProcessWideObjects::SetEditorObjects (&VXDEditorObjects::Get());
    VXDEditorFactory::Set (&factory);
    return true;
}();
} // namespace
