/*
 * Draws one connection as a curve and turns mouse actions on it into edits. The end points are
 * kept in the parent's coordinates; changes to them pass through Update and SetEnds, which set the
 * bounds, while resized builds the local paths that paint and hitTest use. A drag removes the
 * connection and hands the rest of the gesture to the graph panel, with the dragging flag linking
 * mouseDrag to mouseUp.
 */
#include "ConnectorComponent.h"

#include "ConnectionWindow.h"
#include "GraphEditorPanel.h"
#include "GraphPortModel.h"
#include "ModuleComponent.h"
#include "PresetGraph.h"

#include "VXD/modules/ModuleInstanceTable.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr float endClearance = 7.0f;
} // namespace

ConnectorComponent::ConnectorComponent (PresetGraph& g) : graph (g) { setAlwaysOnTop (false); }

GraphEditorPanel* ConnectorComponent::GetGraphPanel() const { return findParentComponentOfClass<GraphEditorPanel>(); }

// Input here means where the wire starts: this sets the source end, and SetOutput sets the
// destination.
void ConnectorComponent::SetInput (int module, int port)
{
    if (module == sourceModule && port == sourcePort)
        return;
    sourceModule = module;
    sourcePort = port;
    Update();
}

void ConnectorComponent::SetOutput (int module, int port)
{
    if (module == destinationModule && port == destinationPort)
        return;
    destinationModule = module;
    destinationPort = port;
    Update();
}

void ConnectorComponent::SetInputPosition (juce::Point<float> p)
{
    x1 = p.x;
    y1 = p.y;
    Update();
}

void ConnectorComponent::SetOutputPosition (juce::Point<float> p)
{
    x2 = p.x;
    y2 = p.y;
    Update();
}

void ConnectorComponent::SetDescription (const juce::String& text)
{
    description = text;
    setTooltip (text);
}

void ConnectorComponent::Update()
{
    float nx1 = x1, ny1 = y1, nx2 = x2, ny2 = y2;
    if (GraphEditorPanel* panel = GetGraphPanel())
    {
        // Output pins are numbered apart from ports, so the source port is converted first, while
        // the destination port is used as the pin number directly.
        if (const ModuleComponent* source = panel->FindModuleComponent (sourceModule))
            if (auto p = source->GetPinPosition (GraphPortModel::PortToPinIndex (source->GetModuleKind(), sourcePort), false))
                nx1 = (float) p->x, ny1 = (float) p->y;
        if (const ModuleComponent* destination = panel->FindModuleComponent (destinationModule))
            if (auto p = destination->GetPinPosition (destinationPort, true))
                nx2 = (float) p->x, ny2 = (float) p->y;
    }
    SetEnds (nx1, ny1, nx2, ny2);
}

void ConnectorComponent::SetEnds (float nx1, float ny1, float nx2, float ny2)
{
    const bool moved = nx1 != x1 || ny1 != y1 || nx2 != x2 || ny2 != y2;
    x1 = nx1, y1 = ny1, x2 = nx2, y2 = ny2;
    // The margin of 4 leaves room for the stroke, even on a level wire: ends at (10, 20) and (110,
    // 70) give a position of (6, 16) and a size of 108 by 58.
    const juce::Rectangle<int> bounds ((int) std::floor (std::min (x1, x2)) - 4, (int) std::floor (std::min (y1, y2)) - 4,
                                       (int) std::abs (x2 - x1) + 8, (int) std::abs (y2 - y1) + 8);
    // SetInputPosition and SetOutputPosition store their point before Update, so moved can be
    // false here although the wire changed; the bounds comparison catches that.
    if (! moved && bounds == getBounds())
        return;
    // JUCE does not call resized when the bounds stay the same, yet the curve may differ, as when
    // a falling wire becomes a rising one between the same corners. The paths are then rebuilt by
    // hand.
    if (bounds == getBounds())
        resized();
    else
        setBounds (bounds);
    repaint();
}

void ConnectorComponent::resized()
{
    const float ox = (float) getX(), oy = (float) getY();
    const float ax = x1 - ox, ay = y1 - oy, bx = x2 - ox, by = y2 - oy;
    const float dx = bx - ax;
    juce::Path curve;
    curve.startNewSubPath (ax, ay);
    // Each control point lies level with its nearer end, so the curve leaves and arrives
    // horizontally.
    curve.cubicTo (ax + 0.33f * dx, ay, ax + 0.66f * dx, by, bx, by);
    hitPath.clear();
    juce::PathStrokeType (8.0f).createStrokedPath (hitPath, curve);
    drawnPath.clear();
    juce::PathStrokeType (2.5f).createStrokedPath (drawnPath, curve);
    juce::Path arrow;
    arrow.addTriangle (-4.0f, 5.0f, -4.0f, -5.0f, 4.0f, 0.0f);
    // The triangle points right at angle 0. A level wire to the right gives half pi minus half pi,
    // so no turn; one going straight down gives half pi, a quarter turn clockwise.
    const float angle = juce::MathConstants<float>::halfPi - std::atan2 (bx - ax, by - ay);
    const auto middle = curve.getPointAlongPath (curve.getLength() * 0.5f);
    arrow.applyTransform (juce::AffineTransform::rotation (angle).translated (middle.x, middle.y));
    drawnPath.addPath (arrow);
    // The arrow overlaps the stroke, and an even-odd fill would leave a hole there.
    drawnPath.setUsingNonZeroWinding (true);
}

bool ConnectorComponent::hitTest (int x, int y)
{
    const juce::Point<float> p ((float) x + getX(), (float) y + getY());
    // Near either end the hit is refused, so the mouse reaches the component behind the wire.
    if (p.getDistanceFrom ({ x1, y1 }) <= endClearance || p.getDistanceFrom ({ x2, y2 }) <= endClearance)
        return false;
    // The 10 is JUCE's tolerance for flattening the curve, not extra width; the reach comes from
    // the stroke of 8.
    return hitPath.contains ((float) x, (float) y, 10.0f);
}

void ConnectorComponent::paint (juce::Graphics& g)
{
    if (hovered)
    {
        g.setColour (juce::Colours::black);
        g.strokePath (drawnPath, juce::PathStrokeType (2.0f));
    }
    g.setColour (GetTypeColour());
    g.fillPath (drawnPath);
}

void ConnectorComponent::mouseDown (const juce::MouseEvent&) { dragging = false; }

void ConnectorComponent::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ConnectorComponent::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void ConnectorComponent::mouseDrag (const juce::MouseEvent& e)
{
    GraphEditorPanel* panel = GetGraphPanel();
    if (panel == nullptr)
        return;
    if (! dragging)
    {
        if (! e.mouseWasDraggedSinceMouseDown())
            return;
        dragging = true;
        // The ends are copied before the removal so that the new drag does not depend on what it
        // does to them. The wire itself must outlive the call, since its points are read next and
        // later mouse events still arrive here.
        const int src = sourceModule, srcPort = sourcePort, dst = destinationModule, dstPort = destinationPort;
        panel->RemoveConnection (src, srcPort, dst, dstPort);
        const auto at = e.getEventRelativeTo (panel).position;
        // The end nearer the mouse comes free: with ends at x 0 and 100, a drag at 30 frees the
        // source and keeps the destination. A tie frees the destination.
        if (at.getDistanceFrom ({ x1, y1 }) < at.getDistanceFrom ({ x2, y2 }))
            panel->BeginConnectorDrag (-1, 0, dst, dstPort, e);
        else
            panel->BeginConnectorDrag (src, srcPort, -1, 0, e);
        return;
    }
    panel->DragConnector (e);
}

void ConnectorComponent::mouseUp (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    dragging = false;
    if (GraphEditorPanel* panel = GetGraphPanel())
        panel->EndDraggingConnector (e);
}

void ConnectorComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    // The result is null when the connection kind cannot be edited.
    if (auto* window = OpenConnectionWindow (*this))
        window->toFront (true);
}

} // namespace NORVELL_VEXEL
