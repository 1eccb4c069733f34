// A test plug-in library: the plug-in itself, whose editor is the test
// editor of real widgets (TestWidgetEditor) until the plug-in's own editor
// exists. As the plug-in's assembly does, it hands the editor's layer to the
// layers below before any instance opens.

#include "TestWidgetEditor.h"

#include "VXD/gui/shell/VXDEditorObjects.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/host/VXDEditorFactory.h"
#include "VXD/host/VXDProcessWideObjects.h"

namespace
{
using namespace NORVELL_VEXEL;

class TestEditorFactory final : public VXDEditorFactory
{
public:
    bool MakesEditor() const noexcept override { return true; }
    juce::AudioProcessorEditor* CreateEditor (VXDAudioProcessor& processor) override { return new vexel_test::TestWidgetEditor (processor); }
};

TestEditorFactory factory;

const bool assembled = [] {
    VXDProcessWideObjects::SetEditorObjects (&VXDEditorObjects::Get());
    VXDEditorFactory::Set (&factory);
    return true;
}();
} // namespace
