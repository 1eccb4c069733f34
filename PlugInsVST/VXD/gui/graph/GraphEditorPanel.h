#pragma once

#include "ModuleNodeInfo.h"
#include "PresetGraph.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
class ConnectorComponent;
class ModuleComponent;
class ModulesListComponent;
class PinComponent;
class VXDPresetFilterManager;
class VXDPresetManager;

/** The canvas of the module-graph editor: a box per module of the shown
    track program and a wire per connection, made again from the program
    on every update. Every edit (modules added and deleted, connections
    drawn and removed, positions) goes to the program through the UI event
    manager; the canvas keeps only what it shows. Boxes and wires that go
    are taken off the canvas at once and deleted once the message loop runs
    again, so none is deleted inside its own mouse callback. */
class GraphEditorPanel : public juce::Component,
                         public juce::ChangeListener,
                         public PresetGraphOwner,
                         private juce::AsyncUpdater
{
public:
    static constexpr int canvasWidth = 1600, canvasHeight = 1200;
    /** At most this many modules are shown; the menu offers "Add module" up to the same limit, so the twentieth can come from it. */
    static constexpr int maxNodes = 20;
    static constexpr int addItemBase = 100;
    static constexpr int unplacedPosition = 100;

    GraphEditorPanel (PresetGraph& graph, ModulesListComponent& freeList, VXDPresetManager* presetManager,
                      VXDPresetFilterManager* filterManager);
    ~GraphEditorPanel() override;

    /** Shows track index 0 to 15. */
    void SetInstrument (int trackIndex);
    int GetTrackIndex() const noexcept { return trackIndex; }
    void Rebuild();
    void UpdateComponents();

    bool AddModule (const ModuleNodeInfo& info, int x, int y);
    void DeleteModule (int instance);
    void DisconnectAllPins (int instance);
    void RemoveConnection (int source, int sourcePort, int destination, int destinationPort);
    void StoreModulePosition (int instance, int x, int y);
    bool CanConnect (int source, int sourcePin, int destination, int destinationPort) const;

    void BeginConnectorDrag (int source, int sourcePort, int destination, int destinationPort, const juce::MouseEvent& e);
    void DragConnector (const juce::MouseEvent& e);
    void EndDraggingConnector (const juce::MouseEvent& e);

    PinComponent* FindPinAt (juce::Point<int> canvasPoint) const;
    ModuleComponent* FindModuleComponent (int instance) const noexcept;
    ConnectorComponent* FindConnectorFor (uint32_t word) const noexcept;
    int GetNumModuleBoxes() const noexcept { return (int) boxes.size(); }
    int GetNumConnectors() const noexcept { return (int) wires.size(); }
    ConnectorComponent* GetConnector (int index) const noexcept { return wires[(size_t) index].get(); }
    ConnectorComponent* GetDraggedConnector() const noexcept { return dragged.get(); }
    /** Boxes and wires taken off the canvas that wait to be deleted. */
    int GetRetiredCount() const noexcept { return (int) retired.size(); }

    /** The "Add module" menu for the graph as it stands, and what choosing one of its items does. */
    juce::PopupMenu BuildModuleMenu() const;
    void PerformMenuItem (int itemId, juce::Point<int> at);

    PresetGraph& GetGraph() noexcept { return graph; }

    // PresetGraphOwner
    juce::Result LoadFromFile (const juce::File& file) override;
    juce::Result SaveToFile (const juce::File& file) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    void AddNodeForModule (int instance, int x, int y);
    void AddNode (const ModuleNodeInfo& info, int x, int y);
    void StoreNodePositions();
    void DeleteAllConnectors();
    void DeleteAllModuleComponents();
    void Retire (std::unique_ptr<juce::Component> component);
    void PostConnectionsChanged();
    void handleAsyncUpdate() override;
    juce::String PortName (int instance, int port, bool input) const;

    PresetGraph& graph;
    ModulesListComponent& freeList;
    VXDPresetManager* presetManager;
    VXDPresetFilterManager* filterManager;
    int trackIndex = 0;
    std::vector<std::unique_ptr<ModuleComponent>> boxes;
    std::vector<std::unique_ptr<ConnectorComponent>> wires;
    std::unique_ptr<ConnectorComponent> dragged;
    std::vector<std::unique_ptr<juce::Component>> retired;
};

} // namespace NORVELL_VEXEL
