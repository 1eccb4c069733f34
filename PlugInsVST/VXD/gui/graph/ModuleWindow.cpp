/*
 * Builds the window that edits one module of the graph and makes sure a node has at most one such
 * window per owning GUI. A request first looks in a window list shared by the whole process, keyed
 * by owner and node id. Only when that fails is the module's kind checked, a container with panel
 * and pins built, and the finished window handed to the list. Later close and count calls go
 * through the same list.
 */
#include "ModuleWindow.h"

#include "GraphPortModel.h"
#include "GraphWindowList.h"
#include "ModulePanel.h"
#include "ModulePanelTable.h"
#include "PresetGraph.h"

#include "VXD/gui/shell/VXDMessageBoxes.h"
#include "VXD/modules/ModuleInstanceTable.h"

namespace NORVELL_VEXEL
{
namespace
{
GraphWindowList& Windows()
{
    static GraphWindowList list;
    return list;
}
const juce::Colour windowColour (217, 232, 246);
} // namespace

ModuleContainer::ModuleContainer (PresetGraph& graph, const Node& node, int kind)
{
    // A kind without a panel spec keeps this empty size, a null panel and no name; its pins are
    // still made.
    int w = ModulePanelTable::emptyWidth, h = ModulePanelTable::emptyHeight;
    if (const ModulePanelSpec* spec = ModulePanelTable::Find (kind))
    {
        panel = std::make_unique<ModulePanel> (graph.GetContext(), *spec, node.id, node.info.name);
        w = spec->width;
        h = spec->height;
        setName (node.info.name);
        panel->setTopLeftPosition (panelX, margin);
        addAndMakeVisible (*panel);
    }
    // The side columns split evenly around the panel: 123 pixels on each side. With a panel 300
    // wide the content is 546 wide, the panel covers 123 to 423 and the outputs start at 435.
    setSize (w + sideColumns, h + 2 * margin);
    inputs = std::make_unique<ModulePins> (graph, node, h, true);
    outputs = std::make_unique<ModulePins> (graph, node, h, false);
    inputs->setTopLeftPosition (margin, margin);
    outputs->setTopLeftPosition (w + 135, margin);
    addAndMakeVisible (*inputs);
    addAndMakeVisible (*outputs);
}

ModuleContainer::~ModuleContainer() { JUCE_ASSERT_MESSAGE_THREAD }

ModuleWindow::ModuleWindow (std::unique_ptr<ModuleContainer> container, int inst)
    : juce::DocumentWindow (container->getName(), windowColour, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true),
      instance (inst)
{
    // The window takes ownership of the container and resizes itself to fit it. The title was read
    // from the container in the initialiser list, before this release.
    setContentOwned (container.release(), true);
}

// The list is asked to close the window later, because deleting it here would destroy the object
// whose callback is still running.
void ModuleWindow::closeButtonPressed() { Windows().CloseLater (this); }

juce::DocumentWindow* OpenModuleWindow (PresetGraph& graph, const Node& node)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const NJGuiInterface* owner = graph.GetContext().gui;
    if (auto* open = Windows().Find (owner, node.id))
        return open;
    const int kind = ModuleInstanceTable::GetKind (node.id);
    if (! GraphPortModel::IsModuleEditable (kind))
    {
        ShowOkMessageBox ((int) juce::MessageBoxIconType::InfoIcon, "Not editable", "This module is not editable");
        return nullptr;
    }
    auto window = std::make_unique<ModuleWindow> (std::make_unique<ModuleContainer> (graph, node, kind), node.id);
    window->centreWithSize (window->getWidth(), window->getHeight());
    window->setVisible (true);
    // Ownership moves to the list, so the caller must not delete the returned pointer.
    return Windows().Add (owner, node.id, std::move (window));
}

void CloseAllModuleWindows (const NJGuiInterface* owner) { Windows().CloseAll (owner); }
void CloseModuleWindowsFor (const NJGuiInterface* owner, int instance) { Windows().CloseFor (owner, instance); }
int CountModuleWindows (const NJGuiInterface* owner) { return Windows().GetCount (owner); }

} // namespace NORVELL_VEXEL
