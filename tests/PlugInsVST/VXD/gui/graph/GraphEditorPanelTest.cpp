/*
 * Drives the graph canvas through mouse events, menu items and direct calls on a small known
 * program. Most tests then compare three views of one edit: the program's connection table, the
 * components on the canvas and the messages sent to the recording interface. Removed wires and
 * boxes are deleted later from the message loop, so tests pump messages before expecting them
 * gone. The last test mixes random actions and checks the node limit after each one.
 */
#include "GraphTestSupport.h"

#include "tests/support/TestDisplay.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/graph/ConnectionRule.h"
#include "VXD/gui/graph/ConnectionWindow.h"
#include "VXD/gui/graph/ConnectorComponent.h"
#include "VXD/gui/graph/ModuleWindow.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/connections/ConnectionWord.h"

#include <random>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace K = ModuleKinds;

namespace
{
// Module instance numbers, not kinds. They are the ids that the canvas, the free list and the
// connection words use.
constexpr int oscillator = 1, filter = 10, envelope = 14, mixer = 24;

/** Track 2 holds a small program of its own: an oscillator into a filter into the first amplifier. */
void MakeTestProgram (VXDUIEventManager& events, VXDProgramPreset& program)
{
    events.ResetTrackType (1, 1);
    program.Reset (false);
    // Six modules are added but only four get wires. Instance 0, the keyboard, and the mixer stay
    // unconnected, which the visibility and menu tests rely on.
    for (int i : { 0, oscillator, filter, envelope, 20, mixer })
        events.AddModule (2, i);
    // The arguments are track, source, source port, destination and destination port. The envelope
    // goes to port 1 of the amplifier because port 0 takes the audio.
    events.AddConnection (2, oscillator, 0, filter, 0);
    events.AddConnection (2, filter, 0, 20, 0);
    events.AddConnection (2, envelope, 0, 20, 1);
}
} // namespace

// Adds the test program to the base fixture and shows it. Tests therefore start on track 2 with
// three wires and four boxes.
class GraphCanvasTest : public GraphEditorTest
{
protected:
    void SetUp() override
    {
        GraphEditorTest::SetUp();
        // A failed assertion in the base SetUp only leaves that function. Without this check the
        // code below would use a null events pointer.
        if (HasFatalFailure())
            return;
        // The program is filled before the canvas turns to it, so the boxes and wires are built
        // from the finished table. Instruments count from 0 and tracks from 1, so instrument 1 is
        // track 2.
        MakeTestProgram (*events, Program (2));
        Canvas().SetInstrument (1);
    }
    // Gives null when the module has no box, so callers check the result before dragging.
    PinComponent* Pin (int instance, int index, bool input)
    {
        ModuleComponent* box = Canvas().FindModuleComponent (instance);
        return box != nullptr ? box->GetPin (index, input) : nullptr;
    }
};

TEST_F (GraphCanvasTest, ShowsTheProgramsConnectedModulesAndWires)
{
    EXPECT_EQ (Graph().GetTrack(), 2);
    EXPECT_EQ (Canvas().GetNumConnectors(), 3);
    for (int i : { oscillator, filter, envelope, 20 })
        EXPECT_NE (Canvas().FindModuleComponent (i), nullptr) << i;
    // Modules without a place and without connections are not shown; connected ones go to (100, 100).
    EXPECT_EQ (Canvas().FindModuleComponent (mixer), nullptr);
    const ModuleComponent* box = Canvas().FindModuleComponent (filter);
    EXPECT_EQ (box->getRight(), 100);
    EXPECT_EQ (box->getBottom(), 100);
    int x = -1, y = -1;
    // The default place is also written to the program, not just used for drawing.
    ASSERT_TRUE (Program (2).GetModulePosition (filter, x, y));
    EXPECT_EQ (x, 100);
    EXPECT_EQ (y, 100);
    EXPECT_EQ (box->GetNumPins (true), 4);
    EXPECT_EQ (Canvas().FindModuleComponent (0), nullptr);
}

TEST_F (GraphCanvasTest, ADraggedWireRecordsOneConnectionAndTellsTheViews)
{
    PinComponent* from = Pin (oscillator, 0, false);
    PinComponent* to = Pin (filter, 1, true);
    ASSERT_NE (from, nullptr);
    ASSERT_NE (to, nullptr);
    // Connected boxes without a place all have their bottom-right corner at (100, 100) and
    // overlap. Moving the filter away keeps the two pins apart, so the drop lands on the intended
    // one.
    Canvas().FindModuleComponent (filter)->setTopLeftPosition (400, 300);
    const int before = Connections (2);
    DragWire (*from, *to);
    EXPECT_EQ (Connections (2), before + 1);
    const ConnectionEntry* made = Graph().GetConnectionBetween (oscillator, 0, filter, 1);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->amount, 4064); // into the filter's cutoff modulation at a quarter
    // The whole gesture of press, drag and release sends a single message.
    EXPECT_EQ (CountMessages (NJGuiMessageType::moduleGraphChanged), 1);
    EXPECT_EQ (Canvas().GetNumConnectors(), 4);
    EXPECT_EQ (Canvas().GetDraggedConnector(), nullptr);

    // Onto an envelope's trigger the audio output is refused, and nothing is sent.
    DragWire (*from, *Pin (envelope, 0, true));
    EXPECT_EQ (Connections (2), before + 1);
    EXPECT_EQ (CountMessages (NJGuiMessageType::moduleGraphChanged), 1);
    // The same wire again is refused too.
    DragWire (*from, *to);
    EXPECT_EQ (Connections (2), before + 1);
}

// Taking hold of a wire removes its connection on the first drag, not at the drop. The component
// itself must outlive mouseUp, since that callback is still running on it, and goes once messages
// are pumped.
TEST_F (GraphCanvasTest, DraggingAWireFreesItsNearerEndAndDeletesItOnlyAfterItsCallback)
{
    Canvas().FindModuleComponent (filter)->setTopLeftPosition (400, 300);
    // Lays the wires out again after the box was moved by hand, so the end point read below is
    // current.
    Canvas().UpdateComponents();
    ConnectorComponent* wire = Canvas().FindConnectorFor (ConnectionWord::Pack (1, oscillator, 0, 0, filter, 0, 0, 0));
    ASSERT_NE (wire, nullptr);
    // Becomes null when the component is deleted, which lets the test ask about it without
    // touching freed memory.
    juce::Component::SafePointer<ConnectorComponent> alive (wire);
    // The end point is in canvas coordinates, so the wire's position is subtracted to get a local
    // one. Twenty pixels left of the destination is nearer to that end, so the destination comes
    // loose.
    const auto near = wire->GetDestinationPoint() - wire->getPosition().toFloat() - juce::Point<float> (20.0f, 0.0f);
    MouseEvents mouse (*wire);
    wire->mouseDown (mouse.Press (near.x, near.y));
    wire->mouseDrag (mouse.Drag (near.x - 40.0f, near.y + 40.0f));
    EXPECT_EQ (Graph().GetConnectionBetween (oscillator, 0, filter, 0), nullptr);
    EXPECT_EQ (CountMessages (NJGuiMessageType::moduleGraphChanged), 1);
    EXPECT_EQ (Canvas().GetDraggedConnector(), wire);
    // A loose end has module -1.
    EXPECT_EQ (wire->GetDestinationModule(), -1);
    wire->mouseUp (mouse.Release (near.x - 40.0f, near.y + 40.0f)); // dropped on nothing
    EXPECT_NE (alive.getComponent(), nullptr);
    EXPECT_EQ (Canvas().GetDraggedConnector(), nullptr);
    EXPECT_EQ (Graph().GetConnectionBetween (oscillator, 0, filter, 0), nullptr);
    Pump (20);
    EXPECT_EQ (alive.getComponent(), nullptr);
}

TEST_F (GraphCanvasTest, DeletingAModuleRemovesItsWiresFirstAndReturnsItToTheMenu)
{
    EXPECT_EQ (Canvas().BuildModuleMenu().getNumItems(), 1);
    Canvas().DeleteModule (filter);
    // The filter had two wires, one from the oscillator and one to the amplifier, and each removal
    // sends its own message. The envelope's wire is the one left.
    EXPECT_EQ (CountMessages (NJGuiMessageType::moduleGraphChanged), 2);
    EXPECT_EQ (Graph().GetConnectionBetween (oscillator, 0, filter, 0), nullptr);
    EXPECT_EQ (Canvas().GetNumConnectors(), 1);
    EXPECT_GE (document->GetFreeList().IndexOf (filter), 0);
    // The box is deleted from the message loop, so it can still be found until messages have run.
    Pump (20);
    EXPECT_EQ (Canvas().FindModuleComponent (filter), nullptr);
}

// A menu id is 100 plus the instance number, so 102 adds instance 2. The limit of twenty is kept
// in two places: the menu becomes empty and AddModule itself refuses.
TEST_F (GraphCanvasTest, TheMenuOffersOneFreeModulePerKindUpToTwentyModules)
{
    juce::PopupMenu menu = Canvas().BuildModuleMenu();
    juce::PopupMenu::MenuItemIterator top (menu);
    ASSERT_TRUE (top.next());
    EXPECT_EQ (top.getItem().text, "Add module");
    ASSERT_NE (top.getItem().subMenu, nullptr);
    std::vector<int> ids;
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (*top.getItem().subMenu); it.next();)
    {
        ids.push_back (it.getItem().itemID);
        texts.add (it.getItem().text);
    }
    EXPECT_EQ (texts.size(), 15); // the keyboard's instance is free (it has no connection here)
    EXPECT_TRUE (texts.contains ("Output"));
    EXPECT_TRUE (texts.contains ("Oscillator"));
    EXPECT_FALSE (texts.contains ("SampleServerSettings"));
    EXPECT_NE (std::find (ids.begin(), ids.end(), 100 + 2), ids.end()); // the next free oscillator

    // The point given becomes the box's bottom-right corner, as the two checks below show.
    Canvas().PerformMenuItem (100 + 2, { 500, 400 });
    ASSERT_NE (Canvas().FindModuleComponent (2), nullptr);
    EXPECT_EQ (Canvas().FindModuleComponent (2)->getRight(), 500);
    EXPECT_EQ (Canvas().FindModuleComponent (2)->getBottom(), 400);
    int x = 0, y = 0;
    EXPECT_TRUE (Program (2).GetModulePosition (2, x, y));

    // Fill the graph to nineteen: the menu still offers the twentieth, as many as a program holds; then it is empty.
    for (int i = 3; Graph().GetNumNodes() < 19 && i < 46; ++i)
        if (document->GetFreeList().IndexOf (i) >= 0)
            Canvas().PerformMenuItem (100 + i, { 100 + 20 * i, 600 });
    ASSERT_EQ (Graph().GetNumNodes(), 19);
    juce::PopupMenu last = Canvas().BuildModuleMenu();
    ASSERT_EQ (last.getNumItems(), 1);
    juce::PopupMenu::MenuItemIterator lastTop (last);
    ASSERT_TRUE (lastTop.next());
    juce::PopupMenu::MenuItemIterator offered (*lastTop.getItem().subMenu);
    ASSERT_TRUE (offered.next());
    Canvas().PerformMenuItem (offered.getItem().itemID, { 900, 900 });
    EXPECT_EQ (Graph().GetNumNodes(), 20);
    EXPECT_EQ (Canvas().BuildModuleMenu().getNumItems(), 0);
    // Takes an instance that is still free, so the refusal comes from the limit and not from a
    // module already in use.
    const int another = document->GetFreeList().GetEntry (0);
    EXPECT_FALSE (Canvas().AddModule (ModuleNodeInfo::ForInstance (another, "y", 0), 950, 950));
    EXPECT_EQ (Graph().GetNumNodes(), 20);
}

// A wire's window edits polarity and amount in the program directly. Audio wires get a message box
// and no window.
TEST_F (GraphCanvasTest, ConnectionWindowsOpenForModulationWiresOnly)
{
    if (! PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    events->AddConnection (2, envelope, 0, filter, 2);
    // The connection was added through the event manager and not by the canvas, so the connector
    // has to be created here before it can be looked up.
    Canvas().UpdateComponents();
    ConnectorComponent* audio = Canvas().FindConnectorFor (ConnectionWord::Pack (1, oscillator, 0, 0, filter, 0, 0, 0));
    ConnectorComponent* modulation = Canvas().FindConnectorFor (ConnectionWord::Pack (0, envelope, 0, 0, filter, 2, 0, 0));
    ASSERT_NE (audio, nullptr);
    ASSERT_NE (modulation, nullptr);
    EXPECT_EQ (OpenConnectionWindow (*audio), nullptr);
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].message, "Connections of this type are not editable");

    const uint32_t word = ConnectionRule::KeyToWord (modulation->GetKey());
    // Set before the window opens, so that the box has to read its state from the program.
    events->SetConnectionPolarity (2, word, 1);
    auto* window = dynamic_cast<ConnectionWindow*> (OpenConnectionWindow (*modulation));
    ASSERT_NE (window, nullptr);
    // A second request gives back the window already open for that wire.
    EXPECT_EQ (OpenConnectionWindow (*modulation), window);
    ConnectionPanel* panel = window->GetPanel();
    EXPECT_EQ (panel->GetPolarityBox().getText(), "Bipolar");
    // Item ids are one above the polarity value, because a JUCE combo box uses id 0 for no
    // selection. Id 1 is therefore polarity 0. The synchronous notification makes the change
    // arrive before the next line.
    panel->GetPolarityBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (events->GetConnectionPolarity (2, word), 0);
    panel->GetAmountSlider().setValue (-0.5, juce::sendNotificationSync);
    // -0.5 * 16256 = -8128, which is 65536 - 8128 = 57408 or 0xE040 as an unsigned 16-bit value.
    EXPECT_EQ ((uint16_t) events->GetConnectionAmountRaw (2, word), 0xE040);

    // Removing the connection closes its window.
    Canvas().RemoveConnection (envelope, 0, filter, 2);
    EXPECT_EQ (CountConnectionWindows (&gui), 0);
}

// The window lists modulation inputs only. The filter has four inputs and port 0 is audio, so
// three pins remain and pin p stands for port p + 1.
TEST_F (GraphCanvasTest, ModuleWindowsShowTheirPanelAndModulationConnections)
{
    if (! PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    events->AddConnection (2, envelope, 0, filter, 2);
    Node* node = Graph().GetNodeForId (filter);
    ASSERT_NE (node, nullptr);
    auto* window = dynamic_cast<ModuleWindow*> (OpenModuleWindow (Graph(), *node));
    ASSERT_NE (window, nullptr);
    ModuleContainer* container = window->GetContainer();
    EXPECT_EQ (container->getWidth(), 646);
    EXPECT_EQ (container->getHeight(), 312);
    EXPECT_EQ (container->GetInputs().GetNumPins(), 3);
    EXPECT_EQ (container->GetOutputs().GetNumPins(), 0);
    // Pin 1 is port 2, where the envelope was just connected. Pin 0 is port 1 and has nothing to
    // set yet, so its slider is disabled.
    BigPinComponent* slow = container->GetInputs().GetPin (1);
    EXPECT_EQ (slow->GetConnectionList().getNumItems(), 1);
    EXPECT_TRUE (slow->GetAmountSlider().isEnabled());
    BigPinComponent* medium = container->GetInputs().GetPin (0);
    EXPECT_EQ (medium->GetConnectionList().getNumItems(), 0);
    EXPECT_FALSE (medium->GetAmountSlider().isEnabled());

    // A wire drawn into the medium input shows up there on the graph's message.
    events->AddConnection (2, oscillator, 0, filter, 1);
    // The message is handed straight to the pin, which reads its connections again when it gets
    // it.
    medium->guiMessageReceived (NJGuiMessageType::moduleGraphChanged, nullptr);
    ASSERT_EQ (medium->GetConnectionList().getNumItems(), 1);
    EXPECT_TRUE (medium->GetConnectionList().getItemText (0).startsWith ("Osc"));

    // The keyboard has no window; deleting the module closes its own.
    Canvas().AddModule (ModuleNodeInfo::ForInstance (0, "Keyboard", 0), 300, 300);
    EXPECT_EQ (OpenModuleWindow (Graph(), *Graph().GetNodeForId (0)), nullptr);
    EXPECT_EQ (dialogs.messageBoxes.back().message, "This module is not editable");
    // Only the filter's window is counted, which shows that the refused keyboard opened none.
    EXPECT_EQ (CountModuleWindows (&gui), 1);
    Canvas().DeleteModule (filter);
    EXPECT_EQ (CountModuleWindows (&gui), 0);
}

TEST_F (GraphCanvasTest, SwitchingTrackRebuildsAndClosesWindows)
{
    if (! PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    OpenModuleWindow (Graph(), *Graph().GetNodeForId (filter));
    EXPECT_EQ (CountModuleWindows (&gui), 1);
    // Open windows belong to modules of the track being left, so they are closed as the canvas
    // moves to track 1.
    Canvas().SetInstrument (0);
    EXPECT_EQ (CountModuleWindows (&gui), 0);
    EXPECT_EQ (Graph().GetTrack(), 1);
    EXPECT_GT (Canvas().GetNumModuleBoxes(), 0);
    EXPECT_GT (Canvas().GetNumConnectors(), 0);
    // Taking a snapshot paints the document and its children, so the drawing code runs as well.
    // The width is the one set in the fixture's SetUp.
    const juce::Image shot = document->createComponentSnapshot (document->getLocalBounds());
    EXPECT_EQ (shot.getWidth(), 800);
}

TEST_F (GraphCanvasTest, SurvivesRandomClicksDragsAndMessages)
{
    // The fixed seed gives the same series of random numbers in every run, so a failure can be
    // repeated.
    std::mt19937 random (41);
    // Gives 0 to n - 1. An n of 0 or less is treated as 1, which avoids a division by zero and
    // gives 0.
    auto pick = [&] (int n) { return (int) (random() % (uint32_t) std::max (1, n)); };
    dialogs.menuAnswers.clear();
    for (int step = 0; step < 3000; ++step)
    {
        // Seven equally likely values. Cases 2 and 3 share a body, so drawing wires comes up twice
        // as often as any other action, and 6 falls to the default.
        switch (pick (7))
        {
            case 0:
            {
                // Any number from 0 to 45 is tried, including instances already on the graph, so
                // the canvas also gets ids its menu would not offer.
                const int instance = pick (46);
                Canvas().PerformMenuItem (100 + instance, { 150 + pick (1400), 100 + pick (1000) });
                break;
            }
            case 1:
                // The extra one in four keeps deletions rarer than additions, so the graph can
                // fill up.
                if (Canvas().GetNumModuleBoxes() > 0 && pick (4) == 0)
                    Canvas().DeleteModule (Graph().GetNode (pick (Graph().GetNumNodes()))->id);
                break;
            case 2:
            case 3:
            {
                // These breaks leave the switch and not the loop, so the limit check at the bottom
                // still runs.
                if (Graph().GetNumNodes() < 2)
                    break;
                ModuleComponent* a = Canvas().FindModuleComponent (Graph().GetNode (pick (Graph().GetNumNodes()))->id);
                ModuleComponent* b = Canvas().FindModuleComponent (Graph().GetNode (pick (Graph().GetNumNodes()))->id);
                // Some kinds have no pins on one side, and pick (0) would still give index 0, so
                // such boxes are skipped.
                if (a == nullptr || b == nullptr || a->GetNumPins (false) == 0 || b->GetNumPins (true) == 0)
                    break;
                DragWire (*a->GetPin (pick (a->GetNumPins (false)), false), *b->GetPin (pick (b->GetNumPins (true)), true));
                break;
            }
            case 4:
                if (Canvas().GetNumConnectors() > 0)
                {
                    ConnectorComponent* wire = Canvas().GetConnector (pick (Canvas().GetNumConnectors()));
                    MouseEvents mouse (*wire);
                    const float x = (float) pick (wire->getWidth()), y = (float) pick (wire->getHeight());
                    wire->mouseDown (mouse.Press (x, y));
                    // Moves by -100 to 99 pixels each way, so a loose end may land on a pin, on
                    // empty canvas or outside it.
                    wire->mouseDrag (mouse.Drag (x + pick (200) - 100, y + pick (200) - 100));
                    wire->mouseUp (mouse.Release (x + pick (200) - 100, y + pick (200) - 100));
                }
                break;
            case 5:
                if (Canvas().GetNumModuleBoxes() > 0)
                {
                    ModuleComponent* box = Canvas().FindModuleComponent (Graph().GetNode (pick (Graph().GetNumNodes()))->id);
                    if (box == nullptr)
                        break;
                    MouseEvents mouse (*box);
                    box->mouseDown (mouse.Press (30, 10));
                    box->mouseDrag (mouse.Drag ((float) pick (300) - 150, (float) pick (300) - 150));
                    box->mouseUp (mouse.Release ((float) pick (300) - 150, (float) pick (300) - 150));
                }
                break;
            default:
                // Tracks change and messages run only now and then. Several deferred deletions can
                // therefore be waiting while further edits are made.
                if (pick (50) == 0)
                    Canvas().SetInstrument (pick (16));
                if (pick (20) == 0)
                    Pump (1);
                break;
        }
        ASSERT_LE (Graph().GetNumNodes(), GraphEditorPanel::maxNodes + 1);
    }
    // Runs what is still deferred while the canvas and the processor exist.
    Pump (10);
}
