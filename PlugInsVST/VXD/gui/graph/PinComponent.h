#pragma once

#include "ConnectionTypedComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class GraphEditorPanel;

/** One input or output of a module box: a coloured tab with its port's
    name and a jack. Pressing it starts a wire fixed at this pin. */
class PinComponent : public juce::Component, public juce::SettableTooltipClient, public ConnectionTypedComponent
{
public:
    PinComponent (int instance, int pinIndex, bool input, int pinKind, const juce::String& portName, int width, int height);

    int GetInstance() const noexcept { return instance; }
    int GetPinIndex() const noexcept { return pinIndex; }
    bool IsInput() const noexcept { return input; }
    /** The stored port this pin stands for. */
    int GetPort() const noexcept;
    const juce::String& GetPortName() const noexcept { return portName; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    GraphEditorPanel* GetGraphPanel() const;

    int instance, pinIndex;
    bool input;
    juce::String portName;
};

} // namespace NORVELL_VEXEL
