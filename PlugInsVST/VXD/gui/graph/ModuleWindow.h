#pragma once

#include "ModulePins.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_VEXEL
{
class ModulePanel;
class NJGuiInterface;
class Node;
class PresetGraph;

/** A module window's content: the module's input connections, its panel
    (none for a kind without one) and its output connections. */
class ModuleContainer : public juce::Component
{
public:
    static constexpr int margin = 6, panelX = 123, sideColumns = 246;

    ModuleContainer (PresetGraph& graph, const Node& node, int moduleKind);
    ~ModuleContainer() override;

    ModulePanel* GetPanel() const noexcept { return panel.get(); }
    ModulePins& GetInputs() noexcept { return *inputs; }
    ModulePins& GetOutputs() noexcept { return *outputs; }

private:
    std::unique_ptr<ModulePanel> panel;
    std::unique_ptr<ModulePins> inputs, outputs;
};

/** The window of one module of the graph. */
class ModuleWindow : public juce::DocumentWindow
{
public:
    ModuleWindow (std::unique_ptr<ModuleContainer> container, int instance);
    void closeButtonPressed() override;
    ModuleContainer* GetContainer() const { return dynamic_cast<ModuleContainer*> (getContentComponent()); }
    int GetInstance() const noexcept { return instance; }

private:
    int instance;
};

/** The instance's window of the node's module (one is made when none is
    open); none for the Keyboard and the SampleOscillator, after telling the
    user they are not editable. */
juce::DocumentWindow* OpenModuleWindow (PresetGraph& graph, const Node& node);
void CloseAllModuleWindows (const NJGuiInterface* owner);
void CloseModuleWindowsFor (const NJGuiInterface* owner, int instance);
int CountModuleWindows (const NJGuiInterface* owner);

} // namespace NORVELL_VEXEL
