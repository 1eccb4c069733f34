/*
 * Holds the nodes of one track's module graph and answers questions about its connections. Nodes
 * live here with their positions, while each connection query goes to the connection table of the
 * current track, so nothing has to be kept in step. Adding, removing or clearing nodes notifies
 * the change listeners. Loading and saving are passed to the owner, and the recent file list is
 * kept in a settings file.
 */
#include "PresetGraph.h"

#include "ConnectionWindow.h"
#include "ModuleWindow.h"

#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/storage/VXDPresetChunkManager.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr const char* recentFilesKey = "recentFilterGraphFiles";
constexpr int trackCount = 16;

// A non-empty VEXEL_CONFIG_DIR decides the folder of the settings file; otherwise JUCE derives the
// place from the options. Each call opens the file afresh.
std::unique_ptr<juce::PropertiesFile> OpenSettings()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Vexel";
    options.filenameSuffix = ".settings";
    options.folderName = "Norvell/Vexel";
    options.osxLibrarySubFolder = "Application Support";
    if (const char* config = std::getenv ("VEXEL_CONFIG_DIR"); config != nullptr && *config != 0)
        return std::make_unique<juce::PropertiesFile> (juce::File (config).getChildFile ("GraphEditor.settings"), options);
    return std::make_unique<juce::PropertiesFile> (options);
}
} // namespace

PresetGraph::PresetGraph (const ModuleEditContext& c)
    : juce::FileBasedDocument (fileExtension, GetGraphFileWildcard(), "Load a filter graph", "Save a filter graph"), context (c)
{
}

// Module windows are built from this graph and its nodes, so they are closed while both still
// exist.
PresetGraph::~PresetGraph()
{
    CloseAllModuleWindows (context.gui);
    CloseAllConnectionWindows (context.gui);
}

// Later connection queries read the new track's table. The nodes are left as they are, so the
// caller has to rebuild them.
void PresetGraph::SetProgram (int track)
{
    if (track >= 1 && track <= trackCount)
        context.track = track;
}

// The array's counted reference keeps the node alive, so the returned pointer is good until the
// node is removed or the graph cleared. An instance that is already present is not refused.
Node* PresetGraph::AddNode (const ModuleNodeInfo& info, double x, double y)
{
    Node::Ptr node = new Node (info.instance, info);
    node->properties.set ("x", x);
    node->properties.set ("y", y);
    nodes.add (node);
    sendChangeMessage();
    return node.get();
}

void PresetGraph::RemoveNode (int instance)
{
    CloseModuleWindowsFor (context.gui, instance);
    // Going backwards keeps the remaining indices valid after a removal, and every node with this
    // id is dropped.
    for (int i = nodes.size(); --i >= 0;)
        if (nodes[i]->id == instance)
            nodes.remove (i);
    sendChangeMessage();
}

void PresetGraph::Clear()
{
    CloseAllModuleWindows (context.gui);
    CloseAllConnectionWindows (context.gui);
    nodes.clear();
    sendChangeMessage();
}

// The search runs from the end, so of two nodes with the same id the one added last is found.
Node* PresetGraph::GetNodeForId (int instance) const noexcept
{
    for (int i = nodes.size(); --i >= 0;)
        if (nodes[i]->id == instance)
            return nodes[i].get();
    return nullptr;
}

// An unknown node or a missing coordinate gives (0, 0), which a caller cannot tell from a real
// position at the origin.
juce::Point<double> PresetGraph::GetNodePosition (int instance) const
{
    const Node* node = GetNodeForId (instance);
    if (node == nullptr || ! node->properties.contains ("x") || ! node->properties.contains ("y"))
        return {};
    return { (double) node->properties["x"], (double) node->properties["y"] };
}

// Unlike adding or removing a node, this sends no change message, and an unknown instance is
// ignored.
void PresetGraph::SetNodePosition (int instance, double x, double y)
{
    if (Node* node = GetNodeForId (instance))
    {
        node->properties.set ("x", x);
        node->properties.set ("y", y);
    }
}

// Without a chunk manager there is no table, and the queries below then report zero connections or
// null.
ConnectionManager* PresetGraph::GetConnectionManager() const noexcept
{
    return context.chunks != nullptr ? context.chunks->GetTrackConnectionManager (context.track) : nullptr;
}

int PresetGraph::GetNumConnections() const noexcept
{
    const ConnectionManager* table = GetConnectionManager();
    return table != nullptr ? table->GetConnectionCount() : 0;
}

// The result points at the table's own entry, so it should not be kept across changes to the
// table.
const ConnectionEntry* PresetGraph::GetConnection (int index) const noexcept
{
    const ConnectionManager* table = GetConnectionManager();
    return table != nullptr && index >= 0 && index < table->GetConnectionCount() ? &table->GetEntries()[index] : nullptr;
}

const ConnectionEntry* PresetGraph::GetConnectionBetween (int source, int sourcePort, int destination, int destinationPort) const noexcept
{
    for (int i = 0; i < GetNumConnections(); ++i)
    {
        // Both ends are packed into one word, and all four fields must match. The index is below
        // the count just read, so the entry is not null.
        const uint32_t w = GetConnection (i)->word;
        if (ConnectionWord::GetSourceInstance (w) == source && ConnectionWord::GetSourcePort (w) == sourcePort
            && ConnectionWord::GetDestinationInstance (w) == destination && ConnectionWord::GetDestinationPort (w) == destinationPort)
            return GetConnection (i);
    }
    return nullptr;
}

const ConnectionEntry* PresetGraph::GetConnectionByKey (uint32_t key) const noexcept
{
    const ConnectionManager* table = GetConnectionManager();
    return table != nullptr ? table->FindByKey (key) : nullptr;
}

juce::String PresetGraph::getDocumentTitle()
{
    return getFile().existsAsFile() ? getFile().getFileNameWithoutExtension() : juce::String ("Unnamed");
}

juce::Result PresetGraph::loadDocument (const juce::File& file)
{
    // Until an owner is set, loading fails with a message and the file is not touched.
    return owner != nullptr ? owner->LoadFromFile (file) : juce::Result::fail ("Unable to Load file");
}

juce::Result PresetGraph::saveDocument (const juce::File& file)
{
    return owner != nullptr ? owner->SaveToFile (file) : juce::Result::fail ("Unable to dave file");
}

juce::File PresetGraph::getLastDocumentOpened()
{
    juce::RecentlyOpenedFilesList recent;
    recent.restoreFromString (OpenSettings()->getValue (recentFilesKey));
    // An empty list yields an empty File.
    return recent.getFile (0);
}

void PresetGraph::setLastDocumentOpened (const juce::File& file)
{
    auto settings = OpenSettings();
    juce::RecentlyOpenedFilesList recent;
    // The stored list is read back first so that earlier entries survive. Adding a file puts it at
    // the front, which is where getLastDocumentOpened looks.
    recent.restoreFromString (settings->getValue (recentFilesKey));
    recent.addFile (file);
    settings->setValue (recentFilesKey, recent.toString());
    settings->saveIfNeeded();
}

} // namespace NORVELL_VEXEL
