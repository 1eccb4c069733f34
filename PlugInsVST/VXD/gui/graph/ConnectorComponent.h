#pragma once

#include "ConnectionTypedComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
class GraphEditorPanel;
class PresetGraph;

/** One connection on the canvas: a curve with an arrow from an output pin
    to an input pin, coloured by its kind. Dragging it near an end frees that
    end (the connection goes at once) and draws it anew; a double click
    opens its connection window. An end of -1 is the free end of a wire
    being drawn. */
class ConnectorComponent : public juce::Component, public juce::SettableTooltipClient, public ConnectionTypedComponent
{
public:
    explicit ConnectorComponent (PresetGraph& graph);

    void SetInput (int module, int port);
    void SetOutput (int module, int port);
    void SetInputPosition (juce::Point<float> p);
    void SetOutputPosition (juce::Point<float> p);
    /** Takes its end points from the boxes; a missing box or pin keeps the last point. */
    void Update();
    void SetKey (uint32_t newKey) noexcept { key = newKey; }
    void SetDescription (const juce::String& text);

    int GetSourceModule() const noexcept { return sourceModule; }
    int GetSourcePort() const noexcept { return sourcePort; }
    int GetDestinationModule() const noexcept { return destinationModule; }
    int GetDestinationPort() const noexcept { return destinationPort; }
    uint32_t GetKey() const noexcept { return key; }
    const juce::String& GetDescription() const noexcept { return description; }
    juce::Point<float> GetSourcePoint() const noexcept { return { x1, y1 }; }
    juce::Point<float> GetDestinationPoint() const noexcept { return { x2, y2 }; }
    PresetGraph& GetGraph() const noexcept { return graph; }

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

private:
    GraphEditorPanel* GetGraphPanel() const;
    void SetEnds (float nx1, float ny1, float nx2, float ny2);

    PresetGraph& graph;
    int sourceModule = -1, destinationModule = -1;
    int sourcePort = 0, destinationPort = 0;
    uint32_t key = 0;
    juce::String description;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    juce::Path drawnPath, hitPath;
    bool dragging = false;
    /** Followed from enter and exit: asking the mouse where it is from paint would reach the display. */
    bool hovered = false;
};

} // namespace NORVELL_VEXEL
