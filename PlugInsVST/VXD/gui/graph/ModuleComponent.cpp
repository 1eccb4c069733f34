/*
 * Shows one module as a box with its pins and turns mouse actions on it into changes of the graph.
 * The graph holds the position as a fraction of the canvas, and Update reads it back to place the
 * box. A drag therefore writes to the graph first and then has the panel update its components;
 * only the release hands the position to the panel for storing. The menu's delete and disconnect
 * items also go through the panel, which is found by walking up the parents.
 */
#include "ModuleComponent.h"

#include "GraphEditorPanel.h"
#include "GraphPortModel.h"
#include "ModuleBoxLayout.h"
#include "ModuleWindow.h"
#include "PresetGraph.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
namespace
{
const juce::Colour boxFill (211, 211, 211), boxOutline (128, 128, 128);
// Both are slow modulation inputs. Their pins are still created, so that an index into inputPins
// stays equal to the port number.
constexpr int hiddenSampleOscillatorInputs[] = { 2, 3 };
} // namespace

// The size set here only serves until the first Update, which works out the real one. The effect
// is held by pointer, so the shadow has to live as long as the box.
ModuleComponent::ModuleComponent (PresetGraph& g, const ModuleNodeInfo& nodeInfo, int moduleInstance)
    : graph (g), info (nodeInfo), instance (moduleInstance), moduleKind (ModuleInstanceTable::GetKind (moduleInstance))
{
    shadow.setShadowProperties (juce::DropShadow (juce::Colours::black.withAlpha (0.5f), 3, { -1, 0 }));
    setComponentEffect (&shadow);
    setSize (150, 60);
}

ModuleComponent::~ModuleComponent() { JUCE_ASSERT_MESSAGE_THREAD }

juce::Font ModuleComponent::GetFont() { return juce::Font (ModuleBoxLayout::fontHeight); }

GraphEditorPanel* ModuleComponent::GetGraphPanel() const { return findParentComponentOfClass<GraphEditorPanel>(); }

// Returns false, and leaves the box as it was, when the graph no longer has a node for this
// instance.
bool ModuleComponent::Update()
{
    if (graph.GetNodeForId (instance) == nullptr)
        return false;
    const int textWidth = GetFont().getStringWidth (info.name);
    const auto size = ModuleBoxLayout::Size (textWidth, info.inputCount, info.outputCount);
    setName (info.name);
    const auto p = graph.GetNodePosition (instance);
    // The stored point is the bottom right corner of the box. A position of (0.5, 0.5) gives (800,
    // 600), so a box of 116 by 110 has its top left at (684, 490).
    const int cx = (int) (p.x * GraphEditorPanel::canvasWidth), cy = (int) (p.y * GraphEditorPanel::canvasHeight);
    setBounds (cx - size.x, cy - size.y, size.x, size.y);
    // Rebuilding deletes the old pins and makes pointers from GetPin invalid, so it is done only
    // when a count has changed.
    if (builtInputs != info.inputCount || builtOutputs != info.outputCount)
        RebuildPins();
    return true;
}

void ModuleComponent::RebuildPins()
{
    inputPins.clear();
    outputPins.clear();
    const auto* chunks = graph.GetContext().chunks;
    for (int i = 0; i < info.inputCount; ++i)
    {
        const juce::String name = chunks != nullptr ? chunks->GetInputPortName (moduleKind, i) : juce::String();
        auto pin = std::make_unique<PinComponent> (instance, i, true, GraphPortModel::GetInputPortKind (moduleKind, i), name,
                                                   ModuleBoxLayout::pinWidth, ModuleBoxLayout::pinHeight);
        const bool hidden = moduleKind == ModuleKinds::sampleOscillator
                            && std::find (std::begin (hiddenSampleOscillatorInputs), std::end (hiddenSampleOscillatorInputs), i)
                                   != std::end (hiddenSampleOscillatorInputs);
        addChildComponent (*pin);
        pin->setVisible (! hidden);
        inputPins.push_back (std::move (pin));
    }
    for (int i = 0; i < info.outputCount; ++i)
    {
        // The name is looked up by port but the kind by pin: the Keyboard's third pin asks for the
        // name of port 5 and the kind of pin 2. The pin component itself is given the pin number.
        const int port = GraphPortModel::PinToPortIndex (moduleKind, i);
        const juce::String name = chunks != nullptr ? chunks->GetOutputPortName (moduleKind, port) : juce::String();
        auto pin = std::make_unique<PinComponent> (instance, i, false, GraphPortModel::GetOutputPinKind (moduleKind, i), name,
                                                   ModuleBoxLayout::pinWidth, ModuleBoxLayout::pinHeight);
        addAndMakeVisible (*pin);
        outputPins.push_back (std::move (pin));
    }
    builtInputs = info.inputCount;
    builtOutputs = info.outputCount;
    // Called directly because setBounds has already run in Update, and the new pins would
    // otherwise have no bounds.
    resized();
}

void ModuleComponent::resized()
{
    // Hidden pins count towards the spacing, so the visible ones do not close up over their
    // places.
    for (size_t n = 0; n < inputPins.size(); ++n)
        inputPins[n]->setBounds (ModuleBoxLayout::PinBounds ((int) n, (int) inputPins.size(), true, getWidth(), getHeight()));
    for (size_t n = 0; n < outputPins.size(); ++n)
        outputPins[n]->setBounds (ModuleBoxLayout::PinBounds ((int) n, (int) outputPins.size(), false, getWidth(), getHeight()));
}

PinComponent* ModuleComponent::GetPin (int index, bool input) const noexcept
{
    const auto& pins = input ? inputPins : outputPins;
    return index >= 0 && index < (int) pins.size() ? pins[(size_t) index].get() : nullptr;
}

// Gives the point in the coordinates of the box's parent, close to the outer end of the pin: for a
// pin 48 wide, 7 pixels from its left edge for an input and 40 for an output.
std::optional<juce::Point<int>> ModuleComponent::GetPinPosition (int pinIndex, bool input) const
{
    const PinComponent* pin = GetPin (pinIndex, input);
    if (pin == nullptr)
        return std::nullopt;
    const float along = input ? 0.15f : 0.85f;
    return juce::Point<int> (getX() + pin->getX() + (int) (pin->getWidth() * along), getY() + pin->getY() + pin->getHeight() / 2);
}

int ModuleComponent::GetInputPinKind (int pin) const noexcept
{
    const PinComponent* p = GetPin (pin, true);
    return p != nullptr ? p->GetKind() : GraphPortModel::noInput;
}

int ModuleComponent::GetOutputPinKind (int pin) const noexcept
{
    const PinComponent* p = GetPin (pin, false);
    return p != nullptr ? p->GetKind() : GraphPortModel::noOutput;
}

void ModuleComponent::paint (juce::Graphics& g)
{
    // The body is inset by 12 pixels on the left and right, so the pins, which start at the box's
    // edges, stick out of it.
    const juce::Rectangle<float> body (12.0f, 4.0f, (float) getWidth() - 24.0f, (float) getHeight() - 8.0f);
    g.setColour (boxFill);
    g.fillRoundedRectangle (body, 5.0f);
    g.setColour (juce::Colours::black);
    g.setFont (GetFont());
    g.drawFittedText (info.name, 16, 6, getWidth() - 32, 30, juce::Justification::centred, 2, 0.7f);
    g.setColour (boxOutline);
    g.drawRoundedRectangle (body, 5.0f, 1.0f);
}

bool ModuleComponent::hitTest (int x, int y)
{
    // Pins reach beyond the body area, so they are tested first. Hidden ones do not count, and a
    // point that hits neither goes to whatever lies behind the box.
    for (auto* child : getChildren())
        if (child->isVisible() && child->getBounds().contains (x, y))
            return true;
    return ModuleBoxLayout::HitsBody (x, y, getWidth(), getHeight());
}

void ModuleComponent::mouseDown (const juce::MouseEvent& e)
{
    // Kept in screen coordinates, because the box itself moves during the drag.
    dragOrigin = getScreenPosition();
    dragged = false;
    toFront (false);
    if (e.mods.isPopupMenu())
        ShowMenu();
}

void ModuleComponent::ShowMenu()
{
    juce::PopupMenu menu;
    menu.addItem (deleteItem, "Delete this module");
    menu.addItem (disconnectItem, "Disconnect all pins");
    menu.addSeparator();
    menu.addItem (showUiItem, "Show module UI");
    const int result = platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (this));
    GraphEditorPanel* panel = GetGraphPanel();
    if (panel == nullptr)
        return;
    if (result == deleteItem)
        panel->DeleteModule (instance);
    else if (result == disconnectItem)
        panel->DisconnectAllPins (instance);
    else if (result == showUiItem)
        OpenWindow();
}

void ModuleComponent::OpenWindow()
{
    if (Node* node = graph.GetNodeForId (instance))
        if (auto* window = OpenModuleWindow (graph, *node))
            window->toFront (true);
}

void ModuleComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() || getParentComponent() == nullptr)
        return;
    dragged = true;
    // Each event starts again from the origin saved at the press, so rounding does not add up over
    // a long drag.
    const auto topLeft = getParentComponent()->getLocalPoint (nullptr, dragOrigin + e.getOffsetFromDragStart());
    // Adding the size turns the top left into the bottom right corner that Update expects: (684 +
    // 116) / 1600 = 0.5.
    graph.SetNodePosition (instance, (topLeft.x + getWidth()) / (double) GraphEditorPanel::canvasWidth,
                           (topLeft.y + getHeight()) / (double) GraphEditorPanel::canvasHeight);
    if (auto* panel = GetGraphPanel())
        panel->UpdateComponents();
}

void ModuleComponent::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    // Any drag event since the press rules out opening the window, even on a second click.
    if (! dragged && e.getNumberOfClicks() == 2)
    {
        OpenWindow();
        return;
    }
    if (dragged)
        if (auto* panel = GetGraphPanel())
        {
            // Passes the bottom right corner in canvas pixels, not as the fractions used by
            // SetNodePosition.
            panel->StoreModulePosition (instance, getX() + getWidth(), getY() + getHeight());
            graph.setChangedFlag (true);
        }
}

} // namespace NORVELL_VEXEL
