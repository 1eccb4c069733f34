#pragma once

#include "GraphEditorPanel.h"
#include "ModulesListComponent.h"
#include "PresetGraph.h"
#include "ViewportNavigator.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class VXDPresetFilterManager;
class VXDPresetManager;

/** The content of the module-graph window: the canvas in a viewport, the
    navigator in the top-right corner, the graph and the hidden free list. */
class GraphDocumentComponent : public juce::Component
{
public:
    static constexpr int navigatorSize = 128;

    GraphDocumentComponent (const ModuleEditContext& context, VXDPresetManager* presetManager, VXDPresetFilterManager* filterManager);
    ~GraphDocumentComponent() override;

    GraphEditorPanel& GetCanvas() noexcept { return canvas; }
    PresetGraph& GetGraph() noexcept { return graph; }
    juce::Viewport& GetViewport() noexcept { return viewport; }
    ViewportNavigator& GetNavigator() noexcept { return navigator; }
    ModulesListComponent& GetFreeList() noexcept { return freeList; }

    void resized() override;

private:
    PresetGraph graph;
    ModulesListComponent freeList;
    juce::Viewport viewport { "Editor Panel" };
    GraphEditorPanel canvas;
    ViewportNavigator navigator { &viewport };
};

} // namespace NORVELL_VEXEL
