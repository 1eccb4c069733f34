#pragma once

#include "ModuleEditContext.h"
#include "ModuleNodeInfo.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
class ConnectionManager;
struct ConnectionEntry;

/** Who loads and saves the graph's document: the canvas. */
class PresetGraphOwner
{
public:
    virtual ~PresetGraphOwner() = default;
    virtual juce::Result LoadFromFile (const juce::File& file) = 0;
    virtual juce::Result SaveToFile (const juce::File& file) = 0;
};

/** A module of the graph: its instance, its info and where its box's
    bottom-right corner sits, as fractions of the canvas ("x", "y"). */
class Node : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<Node>;
    Node (int instance, const ModuleNodeInfo& info) : id (instance), info (info) {}

    const int id;
    const ModuleNodeInfo info;
    juce::NamedValueSet properties;
};

/** The module graph of one track program as the editor shows it: the
    nodes (only their positions are the editor's own), and the program's
    connections read from its table every time they are asked for. Its
    document is a preset file (".vxd") loaded and saved by its owner. */
class PresetGraph : public juce::FileBasedDocument
{
public:
    static constexpr const char* fileExtension = ".vxd";

    explicit PresetGraph (const ModuleEditContext& context);
    ~PresetGraph() override;

    static juce::String GetGraphFileExtension() { return fileExtension; }
    static juce::String GetGraphFileWildcard() { return juce::String ("*") + fileExtension; }

    void SetOwner (PresetGraphOwner* newOwner) noexcept { owner = newOwner; }
    /** Track 1 to 16; others are ignored. */
    void SetProgram (int track);
    int GetTrack() const noexcept { return context.track; }
    const ModuleEditContext& GetContext() const noexcept { return context; }

    Node* AddNode (const ModuleNodeInfo& info, double x, double y);
    /** Closes the module's windows, then drops its node. */
    void RemoveNode (int instance);
    /** Closes every module and connection window of this graph's instance, then drops the nodes. */
    void Clear();
    int GetNumNodes() const noexcept { return nodes.size(); }
    Node* GetNode (int index) const noexcept { return nodes[index].get(); }
    Node* GetNodeForId (int instance) const noexcept;
    juce::Point<double> GetNodePosition (int instance) const;
    void SetNodePosition (int instance, double x, double y);

    ConnectionManager* GetConnectionManager() const noexcept;
    int GetNumConnections() const noexcept;
    const ConnectionEntry* GetConnection (int index) const noexcept;
    const ConnectionEntry* GetConnectionBetween (int source, int sourcePort, int destination, int destinationPort) const noexcept;
    const ConnectionEntry* GetConnectionByKey (uint32_t key) const noexcept;

    // juce::FileBasedDocument
    juce::String getDocumentTitle() override;
    juce::Result loadDocument (const juce::File& file) override;
    juce::Result saveDocument (const juce::File& file) override;
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened (const juce::File& file) override;

private:
    ModuleEditContext context;
    PresetGraphOwner* owner = nullptr;
    juce::ReferenceCountedArray<Node> nodes;
};

} // namespace NORVELL_VEXEL
