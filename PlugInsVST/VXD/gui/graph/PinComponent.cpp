/*
 * Draws one pin of a module and turns mouse gestures on it into wire drags. The pin holds no drag
 * state: press, move and release are passed to the enclosing graph panel, and a pin outside such a
 * panel ignores them.
 */
#include "PinComponent.h"

#include "GraphEditorPanel.h"
#include "GraphPortModel.h"

#include "VXD/modules/ModuleInstanceTable.h"

namespace NORVELL_VEXEL
{
namespace
{
const juce::Colour outline (128, 128, 128);
} // namespace

PinComponent::PinComponent (int inst, int pin, bool isInput, int pinKind, const juce::String& name, int width, int height)
    : instance (inst), pinIndex (pin), input (isInput), portName (name)
{
    SetType (pinKind, isInput);
    setTooltip (GetKindName());
    setSize (width, height);
}

int PinComponent::GetPort() const noexcept
{
    // An input's pin index is already its port, while an output's must be translated through the
    // module's kind.
    return input ? pinIndex : GraphPortModel::PinToPortIndex (ModuleInstanceTable::GetKind (instance), pinIndex);
}

GraphEditorPanel* PinComponent::GetGraphPanel() const { return findParentComponentOfClass<GraphEditorPanel>(); }

void PinComponent::paint (juce::Graphics& g)
{
    const int h = getHeight(), w = getWidth();
    // The jack takes a square as wide as the pin is high, on the left for inputs and on the right
    // for outputs. For an output of 100 by 20, the body covers 0 to 80, the circle 85 to 95 and
    // the stem 80 to 95.
    const int s = input ? 0 : w - h;
    const juce::Rectangle<float> body ((float) (input ? h : 0), 0.0f, (float) (w - h), (float) h);
    g.setColour (GetTypeColour());
    g.fillRoundedRectangle (body, 3.0f);
    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (10.0f));
    g.drawFittedText (portName, body.toNearestInt(), juce::Justification::centred, 2, 0.7f);
    g.setColour (outline);
    g.drawRoundedRectangle (body, 5.0f, 1.0f);
    g.setColour (GetTypeColour());
    g.fillEllipse ((float) s + h / 4.0f, h / 4.0f, h / 2.0f, h / 2.0f);
    g.fillRect ((float) (input ? h / 4.0f : s), h * 3.0f / 8.0f, h * 0.75f, h / 4.0f);
}

void PinComponent::mouseDown (const juce::MouseEvent& e)
{
    if (auto* panel = GetGraphPanel())
    {
        // The -1 marks the loose end: an input fixes the wire's destination, an output its source.
        if (input)
            panel->BeginConnectorDrag (-1, 0, instance, pinIndex, e);
        else
            panel->BeginConnectorDrag (instance, GetPort(), -1, 0, e);
    }
}

void PinComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* panel = GetGraphPanel())
        panel->DragConnector (e);
}

void PinComponent::mouseUp (const juce::MouseEvent& e)
{
    if (auto* panel = GetGraphPanel())
        panel->EndDraggingConnector (e);
}

} // namespace NORVELL_VEXEL
