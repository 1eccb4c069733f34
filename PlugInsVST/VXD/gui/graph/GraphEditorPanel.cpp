/*
 * Keeps the canvas of module boxes and wires in step with the preset graph. Edits go through the
 * event manager to the program, and UpdateComponents then matches the components to the graph's
 * nodes and connections. Rebuild starts over from the program's records and stored positions when
 * the track or preset changes. A wire being dragged is held apart from the others until it is
 * dropped. Removed components pass through Retire, which delays their deletion.
 */
#include "GraphEditorPanel.h"

#include "ConnectionRule.h"
#include "ConnectionWindow.h"
#include "ConnectorComponent.h"
#include "GraphPortModel.h"
#include "ModuleComponent.h"
#include "ModulesListComponent.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/PresetChunkManager.h"
#include "VXD/storage/VXDPresetChunkInterface.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/VXDProgramPreset.h"
#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int trackCount = 16;
} // namespace

GraphEditorPanel::GraphEditorPanel (PresetGraph& g, ModulesListComponent& list, VXDPresetManager* presets, VXDPresetFilterManager* filters)
    : graph (g), freeList (list), presetManager (presets), filterManager (filters)
{
    setSize (canvasWidth, canvasHeight);
    setOpaque (true);
    graph.addChangeListener (this);
    graph.SetProgram (1);
}

GraphEditorPanel::~GraphEditorPanel()
{
    // The listener goes first, so the graph can't call a panel that is being destroyed. Components
    // still waiting in the retired list are deleted along with the panel's members.
    JUCE_ASSERT_MESSAGE_THREAD
    graph.removeChangeListener (this);
    cancelPendingUpdate();
}

void GraphEditorPanel::SetInstrument (int index)
{
    if (index < 0 || index >= trackCount)
        return;
    trackIndex = index;
    // Tracks count from 0 and programs from 1, so track 15 is program 16. An index outside 0 to 15
    // leaves everything as it was.
    graph.SetProgram (index + 1);
    Rebuild();
}

// Takes ownership and deletes later, from handleAsyncUpdate. A component may be retired while its
// own mouse event is still being handled, and deleting it at once would pull it out from under
// that call. Null is accepted, so callers can pass an empty dragged pointer.
void GraphEditorPanel::Retire (std::unique_ptr<juce::Component> component)
{
    if (component == nullptr)
        return;
    removeChildComponent (component.get());
    component->setVisible (false);
    retired.push_back (std::move (component));
    triggerAsyncUpdate();
}

void GraphEditorPanel::handleAsyncUpdate() { retired.clear(); }

void GraphEditorPanel::DeleteAllConnectors()
{
    for (auto& wire : wires)
        Retire (std::move (wire));
    // The loop has moved the pointers out, which leaves null entries that must not stay in the
    // list.
    wires.clear();
    Retire (std::move (dragged));
}

void GraphEditorPanel::DeleteAllModuleComponents()
{
    while (! boxes.empty())
    {
        // The instance number is read before the box is moved away, as the free list and the graph
        // both need it.
        const int instance = boxes.back()->GetInstance();
        freeList.UpdateList (instance, false);
        graph.RemoveNode (instance);
        Retire (std::move (boxes.back()));
        boxes.pop_back();
    }
}

// Discards all boxes, wires and nodes, then recreates them from the current program. Nodes come
// before wires, because UpdateComponents only makes a wire when both of its modules have a node.
void GraphEditorPanel::Rebuild()
{
    JUCE_ASSERT_MESSAGE_THREAD
    DeleteAllConnectors();
    DeleteAllModuleComponents();
    graph.Clear();
    freeList.Reset();
    UpdateComponents();
    VXDProgramPreset* program = graph.GetContext().GetProgram();
    if (program != nullptr)
        for (int i = 0; i < GraphPortModel::graphInstanceCount; ++i)
        {
            int x = -1, y = -1;
            // Only modules with a stored position that isn't negative are placed here; the loop
            // over the connections picks up others that are wired.
            if (program->GetModulePosition (i, x, y) && x >= 0 && y >= 0)
                AddNodeForModule (i, x, y);
        }
    for (int c = 0; c < graph.GetNumConnections(); ++c)
    {
        const uint32_t w = graph.GetConnection (c)->word;
        for (int end : { ConnectionWord::GetSourceInstance (w), ConnectionWord::GetDestinationInstance (w) })
            if (graph.GetNodeForId (end) == nullptr)
                AddNodeForModule (end, unplacedPosition, unplacedPosition);
    }
    UpdateComponents();
    // Positions are read from the boxes, so this has to follow the update that creates them.
    StoreNodePositions();
}

void GraphEditorPanel::AddNodeForModule (int instance, int x, int y)
{
    VXDProgramPreset* program = graph.GetContext().GetProgram();
    if (program == nullptr || ! GraphPortModel::IsGraphModule (instance))
        return;
    int length = 0;
    const int16_t* record = program->GetRecord (instance, length);
    // A missing or too short record, or a negative fourth word, means no node. The length test
    // comes before record[3] is read.
    if (record == nullptr || length < ModuleRecordHeader::shortHeaderWords + 1 || record[3] < 0)
        return;
    const auto* chunks = graph.GetContext().chunks;
    const juce::String name = chunks != nullptr ? chunks->GetModuleInstanceDisplayName (instance) : juce::String (instance);
    AddNode (ModuleNodeInfo::ForInstance (instance, name, ModuleRecordHeader::GetValidWord (record)), x, y);
}

void GraphEditorPanel::AddNode (const ModuleNodeInfo& info, int x, int y)
{
    // The graph holds positions as fractions of the canvas, so pixels are divided by its size: x
    // equal to half of canvasWidth becomes 0.5.
    graph.AddNode (info, x / (double) canvasWidth, y / (double) canvasHeight);
    freeList.UpdateList (info.instance, true);
}

void GraphEditorPanel::StoreNodePositions()
{
    VXDProgramPreset* program = graph.GetContext().GetProgram();
    if (program == nullptr)
        return;
    // Clearing first drops the positions of modules that no longer have a box.
    program->ClearModulePositions();
    for (int i = graph.GetNumNodes(); --i >= 0;)
        if (const ModuleComponent* box = FindModuleComponent (graph.GetNode (i)->id))
        {
            // The stored point is the box's bottom-right corner, not its top-left.
            int x = box->getX() + box->getWidth(), y = box->getY() + box->getHeight();
            if (x < 0)
                x = box->getWidth();
            if (y < 0)
                y = box->getHeight();
            program->SetModulePosition (box->GetInstance(), x, y);
        }
}

juce::String GraphEditorPanel::PortName (int instance, int port, bool input) const
{
    const auto* chunks = graph.GetContext().chunks;
    if (chunks == nullptr)
        return {};
    const int kind = ModuleInstanceTable::GetKind (instance);
    return input ? chunks->GetInputPortName (kind, port) : chunks->GetOutputPortName (kind, port);
}

// Brings the components in line with the graph in four passes: stale boxes go, stale wires go,
// missing boxes are made, missing wires are made. What already matches is kept and only updated,
// so it can be called after any edit.
void GraphEditorPanel::UpdateComponents()
{
    JUCE_ASSERT_MESSAGE_THREAD
    for (size_t i = boxes.size(); i-- > 0;)
        if (! boxes[i]->Update())
        {
            Retire (std::move (boxes[i]));
            boxes.erase (boxes.begin() + (std::ptrdiff_t) i);
        }
    for (size_t i = wires.size(); i-- > 0;)
    {
        auto& wire = *wires[i];
        // Wires are matched by their four end values and hold no pointer to a connection entry, so
        // they survive changes to the graph's list.
        if (graph.GetConnectionBetween (wire.GetSourceModule(), wire.GetSourcePort(), wire.GetDestinationModule(), wire.GetDestinationPort())
            != nullptr)
            wire.Update();
        else
        {
            Retire (std::move (wires[i]));
            wires.erase (wires.begin() + (std::ptrdiff_t) i);
        }
    }
    for (int i = graph.GetNumNodes(); --i >= 0;)
    {
        const Node* node = graph.GetNode (i);
        if (FindModuleComponent (node->id) != nullptr)
            continue;
        auto box = std::make_unique<ModuleComponent> (graph, node->info, node->id);
        addAndMakeVisible (*box);
        box->Update();
        boxes.push_back (std::move (box));
    }
    if (graph.GetNumNodes() > 0)
        for (int c = graph.GetNumConnections(); --c >= 0;)
        {
            const ConnectionEntry& entry = *graph.GetConnection (c);
            if (FindConnectorFor (entry.word) != nullptr)
                continue;
            const int src = ConnectionWord::GetSourceInstance (entry.word), dst = ConnectionWord::GetDestinationInstance (entry.word);
            const Node* source = graph.GetNodeForId (src);
            const Node* destination = graph.GetNodeForId (dst);
            // Without both nodes there is no name or pin to attach to, so the connection is passed
            // over; a later call makes the wire once the nodes exist.
            if (source == nullptr || destination == nullptr)
                continue;
            const int srcPort = ConnectionWord::GetSourcePort (entry.word), dstPort = ConnectionWord::GetDestinationPort (entry.word);
            auto wire = std::make_unique<ConnectorComponent> (graph);
            addAndMakeVisible (*wire);
            wire->SetDescription (source->info.name + " " + PortName (src, srcPort, false) + " to " + destination->info.name + " "
                                  + PortName (dst, dstPort, true));
            wire->SetInput (src, srcPort);
            wire->SetOutput (dst, dstPort);
            wire->SetType (ConnectionWord::GetSignalClass (entry.word), false);
            wire->SetKey (ConnectionWord::GetKey (entry.word));
            wire->Update();
            wires.push_back (std::move (wire));
        }
    // The viewport is told directly, so that it recalculates its visible area and scroll bars for
    // the canvas.
    if (auto* viewport = findParentComponentOfClass<juce::Viewport>())
        viewport->componentMovedOrResized (*this, false, false);
    repaint();
}

ModuleComponent* GraphEditorPanel::FindModuleComponent (int instance) const noexcept
{
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
        if ((*it)->GetInstance() == instance)
            return it->get();
    return nullptr;
}

// Compares only the two modules and their ports; the signal class and the other bits of the word
// play no part.
ConnectorComponent* GraphEditorPanel::FindConnectorFor (uint32_t word) const noexcept
{
    for (auto it = wires.rbegin(); it != wires.rend(); ++it)
    {
        const auto& w = **it;
        if (w.GetSourceModule() == ConnectionWord::GetSourceInstance (word) && w.GetSourcePort() == ConnectionWord::GetSourcePort (word)
            && w.GetDestinationModule() == ConnectionWord::GetDestinationInstance (word)
            && w.GetDestinationPort() == ConnectionWord::GetDestinationPort (word))
            return it->get();
    }
    return nullptr;
}

// Takes a point in canvas coordinates. Boxes added last are tried first, so they win where pins
// overlap, and hidden pins are skipped.
PinComponent* GraphEditorPanel::FindPinAt (juce::Point<int> p) const
{
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
    {
        const ModuleComponent& box = **it;
        for (bool input : { true, false })
            for (int n = 0; n < box.GetNumPins (input); ++n)
            {
                PinComponent* pin = box.GetPin (n, input);
                // Pin bounds are relative to their box, so they are shifted by the box's position
                // before the test.
                if (pin->isVisible() && pin->getBounds().translated (box.getX(), box.getY()).contains (p))
                    return pin;
            }
    }
    return nullptr;
}

// The source is given as a pin index, not a port, so callers convert it with PortToPinIndex first.
// Both modules must have a box on the canvas.
bool GraphEditorPanel::CanConnect (int source, int sourcePin, int destination, int destinationPort) const
{
    if (FindModuleComponent (source) == nullptr || FindModuleComponent (destination) == nullptr)
        return false;
    return ConnectionRule::CanConnect (source, sourcePin, destination, destinationPort, graph.GetConnectionManager());
}

bool GraphEditorPanel::AddModule (const ModuleNodeInfo& info, int x, int y)
{
    // The node limit and the event manager can both refuse. Position, node and box follow only
    // after the program has accepted the module, so a refusal changes nothing here.
    if (graph.GetNumNodes() >= maxNodes)
        return false;
    auto* events = graph.GetContext().events;
    if (events == nullptr || ! events->AddModule (graph.GetTrack(), info.instance))
        return false;
    if (VXDProgramPreset* program = graph.GetContext().GetProgram())
        program->SetModulePosition (info.instance, x, y);
    AddNode (info, x, y);
    UpdateComponents();
    return true;
}

void GraphEditorPanel::DeleteModule (int instance)
{
    // Connections are removed first, while the wires that name their ends still exist; the module
    // itself leaves the graph and the program afterwards.
    DisconnectAllPins (instance);
    freeList.UpdateList (instance, false);
    graph.RemoveNode (instance);
    if (auto* events = graph.GetContext().events)
        events->RemoveModule (graph.GetTrack(), instance);
    UpdateComponents();
}

void GraphEditorPanel::DisconnectAllPins (int instance)
{
    // RemoveConnection takes the connection out of the program but leaves this list alone. The
    // wires themselves are retired by the update after the loop.
    for (size_t i = wires.size(); i-- > 0;)
    {
        const auto& w = *wires[i];
        if (w.GetSourceModule() == instance || w.GetDestinationModule() == instance)
            RemoveConnection (w.GetSourceModule(), w.GetSourcePort(), w.GetDestinationModule(), w.GetDestinationPort());
    }
    UpdateComponents();
}

void GraphEditorPanel::RemoveConnection (int source, int sourcePort, int destination, int destinationPort)
{
    // Windows opened for this connection are closed before it is removed, so none is left showing
    // a connection that is gone.
    CloseConnectionWindowsFor (graph.GetContext().gui, ConnectionWord::MakeKey (source, sourcePort, 0, destination, destinationPort));
    if (auto* events = graph.GetContext().events)
        events->RemoveConnection (graph.GetTrack(), source, sourcePort, destination, destinationPort);
    PostConnectionsChanged();
}

void GraphEditorPanel::PostConnectionsChanged()
{
    if (auto* gui = graph.GetContext().gui)
        gui->SendGuiMessage (NJGuiMessageType::moduleGraphChanged, std::make_unique<NJGuiMessage> (0u, 0u), false);
}

void GraphEditorPanel::StoreModulePosition (int instance, int x, int y)
{
    if (FindModuleComponent (instance) != nullptr)
        if (VXDProgramPreset* program = graph.GetContext().GetProgram())
            program->SetModulePosition (instance, x, y);
}

// Starts a drag, either with a new wire or with an existing one when the event came from it. An
// end with a negative module number is the loose one that follows the mouse.
void GraphEditorPanel::BeginConnectorDrag (int source, int sourcePort, int destination, int destinationPort, const juce::MouseEvent& e)
{
    Retire (std::move (dragged));
    for (size_t i = 0; i < wires.size(); ++i)
        if (wires[i].get() == e.eventComponent)
        {
            // The wire leaves the list but stays a child of the canvas, so it remains on screen
            // and UpdateComponents won't retire it during the drag.
            dragged = std::move (wires[i]);
            wires.erase (wires.begin() + (std::ptrdiff_t) i);
            break;
        }
    if (dragged == nullptr)
    {
        dragged = std::make_unique<ConnectorComponent> (graph);
        addAndMakeVisible (*dragged);
    }
    dragged->SetInput (source, sourcePort);
    dragged->SetOutput (destination, destinationPort);
    dragged->toFront (false);
    DragConnector (e);
}

void GraphEditorPanel::DragConnector (const juce::MouseEvent& e)
{
    if (dragged == nullptr)
        return;
    dragged->SetDescription ({});
    // The event belongs to the component that was pressed, so its position is converted to canvas
    // coordinates.
    juce::Point<int> p = e.getEventRelativeTo (this).getPosition();
    const bool freeSource = dragged->GetSourceModule() < 0;
    if (PinComponent* pin = FindPinAt (p))
    {
        // A wire without a type takes that of the first pin it passes over.
        if (! dragged->IsTyped())
            dragged->SetType (pin->GetKind(), pin->IsInput());
        int src = dragged->GetSourceModule(), srcPort = dragged->GetSourcePort();
        int dst = dragged->GetDestinationModule(), dstPort = dragged->GetDestinationPort();
        // A loose source accepts only an output pin and a loose destination only an input pin.
        // Outputs are identified by port, inputs by pin index.
        if (freeSource && ! pin->IsInput())
            src = pin->GetInstance(), srcPort = pin->GetPort();
        else if (! freeSource && pin->IsInput())
            dst = pin->GetInstance(), dstPort = pin->GetPinIndex();
        const int srcPin = GraphPortModel::PortToPinIndex (ModuleInstanceTable::GetKind (src), srcPort);
        if (src >= 0 && dst >= 0 && CanConnect (src, srcPin, dst, dstPort))
        {
            const auto* box = pin->getParentComponent();
            // Over a pin that can be connected, the end snaps 10 pixels inside it, at half its
            // height. For a box at x 100 with an output pin at 80, 20 wide, that is 100 + 80 + 20
            // - 10 = 190.
            p.x = freeSource ? box->getX() + pin->getX() + pin->getWidth() - 10 : box->getX() + pin->getX() + 10;
            p.y = box->getY() + pin->getY() + pin->getHeight() / 2;
            dragged->SetDescription (pin->getTooltip());
            if (freeSource)
                dragged->SetType (pin->GetKind(), false);
        }
    }
    if (freeSource)
        dragged->SetInputPosition (p.toFloat());
    else
        dragged->SetOutputPosition (p.toFloat());
}

void GraphEditorPanel::EndDraggingConnector (const juce::MouseEvent& e)
{
    if (dragged == nullptr)
        return;
    // The ends are copied out before Retire, which leaves dragged null.
    int src = dragged->GetSourceModule(), srcPort = dragged->GetSourcePort();
    int dst = dragged->GetDestinationModule(), dstPort = dragged->GetDestinationPort();
    Retire (std::move (dragged));
    // The wire is gone by now, so a drop on empty canvas or on an unsuitable pin simply ends the
    // drag without a connection.
    PinComponent* pin = FindPinAt (e.getEventRelativeTo (this).getPosition());
    if (pin == nullptr)
        return;
    if (src < 0)
    {
        if (pin->IsInput())
            return;
        src = pin->GetInstance(), srcPort = pin->GetPort();
    }
    else if (dst < 0)
    {
        if (! pin->IsInput())
            return;
        dst = pin->GetInstance(), dstPort = pin->GetPinIndex();
    }
    else
        return;
    const int srcPin = GraphPortModel::PortToPinIndex (ModuleInstanceTable::GetKind (src), srcPort);
    // The rule is checked again at the drop, because DragConnector uses its answer only for
    // snapping and stores no result.
    if (! CanConnect (src, srcPin, dst, dstPort))
        return;
    if (auto* events = graph.GetContext().events)
        events->AddConnection (graph.GetTrack(), src, srcPort, dst, dstPort);
    // The dragged wire was only temporary; the lasting one is made here from the graph's
    // connection.
    UpdateComponents();
    PostConnectionsChanged();
}

juce::PopupMenu GraphEditorPanel::BuildModuleMenu() const
{
    juce::PopupMenu menu;
    // A full graph gives an empty menu, without the submenu.
    if (graph.GetNumNodes() >= maxNodes)
        return menu;
    juce::PopupMenu modules;
    std::vector<int> kindsOffered;
    for (int n = 0; n < freeList.GetCount(); ++n)
    {
        const int instance = freeList.GetEntry (n);
        const int kind = ModuleInstanceTable::GetKind (instance);
        // Each kind is offered once, through its first free instance in the list. With two free
        // instances of one kind, the second appears after the first has been used.
        if (std::find (kindsOffered.begin(), kindsOffered.end(), kind) != kindsOffered.end())
            continue;
        kindsOffered.push_back (kind);
        // The item id carries the instance number, and PerformMenuItem subtracts the base to get
        // it back.
        modules.addItem (addItemBase + instance, PresetChunkManager::GetModuleDisplayName (kind));
    }
    menu.addSubMenu ("Add module", modules);
    return menu;
}

void GraphEditorPanel::PerformMenuItem (int itemId, juce::Point<int> at)
{
    const int instance = itemId - addItemBase;
    // The id must lie within the hundred values from addItemBase and name a graph module; other
    // results, such as a menu closed without a choice, do nothing.
    if (itemId < addItemBase || itemId >= addItemBase + 100 || ! GraphPortModel::IsGraphModule (instance))
        return;
    const auto* chunks = graph.GetContext().chunks;
    const juce::String name = chunks != nullptr ? chunks->GetModuleInstanceDisplayName (instance) : juce::String (instance);
    AddModule (ModuleNodeInfo::ForInstance (instance, name, 0), at.x, at.y);
}

void GraphEditorPanel::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        return;
    juce::PopupMenu menu = BuildModuleMenu();
    // The call returns the chosen id directly, so the click position is still at hand to place the
    // new module.
    const int result = platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (this)
                                                                                 .withTargetScreenArea ({ e.getScreenX(), e.getScreenY(), 1, 1 }));
    PerformMenuItem (result, e.getPosition());
}

void GraphEditorPanel::paint (juce::Graphics& g) { g.fillAll (juce::Colours::white); }

juce::Result GraphEditorPanel::LoadFromFile (const juce::File& file)
{
    if (presetManager == nullptr || filterManager == nullptr)
        return juce::Result::fail ("Unable to Load file");
    auto preset = presetManager->CreatePresetFromFile (file);
    juce::String error;
    // The canvas is rebuilt only once the preset has become current. On failure the old graph
    // stays, and the manager's own message is preferred over the general one.
    if (preset == nullptr || ! filterManager->MakeCurrentPreset (preset.get(), &error))
        return juce::Result::fail (error.isNotEmpty() ? error : juce::String ("Unable to Load file"));
    Rebuild();
    return juce::Result::ok();
}

juce::Result GraphEditorPanel::SaveToFile (const juce::File& file)
{
    auto* gui = graph.GetContext().gui;
    NorvellPreset* current = filterManager != nullptr ? filterManager->GetCurrentPreset() : nullptr;
    auto* chunk = gui != nullptr ? gui->GetPresetChunkInterface() : nullptr;
    // Saving needs both the current preset and the chunk interface; if either is absent, no write
    // is tried and the call fails.
    if (current == nullptr || chunk == nullptr || ! current->SaveAs (chunk, file))
        return juce::Result::fail ("Unable to dave file");
    return juce::Result::ok();
}

} // namespace NORVELL_VEXEL
