/*
 * Assembles the module-graph window's content and ties the graph, canvas, viewport and navigator
 * together. The constructor links them once all members exist, and the destructor undoes the links
 * first.
 */
#include "GraphDocumentComponent.h"

namespace NORVELL_VEXEL
{
GraphDocumentComponent::GraphDocumentComponent (const ModuleEditContext& context, VXDPresetManager* presetManager,
                                                VXDPresetFilterManager* filterManager)
    : graph (context), canvas (graph, freeList, presetManager, filterManager)
{
    JUCE_ASSERT_MESSAGE_THREAD
    addChildComponent (freeList);
    // The canvas is a member, so the viewport must not delete it.
    viewport.setViewedComponent (&canvas, false);
    navigator.SetViewport (&viewport);
    addAndMakeVisible (viewport);
    addAndMakeVisible (navigator);
    graph.SetOwner (&canvas);
    canvas.UpdateComponents();
}

GraphDocumentComponent::~GraphDocumentComponent()
{
    JUCE_ASSERT_MESSAGE_THREAD
    graph.SetOwner (nullptr);
    // Members die in reverse order, the canvas before the viewport and graph, so neither may still
    // point at it.
    navigator.SetViewport (nullptr);
    viewport.setViewedComponent (nullptr, false);
}

void GraphDocumentComponent::resized()
{
    viewport.setBounds (0, 0, getWidth() - navigatorSize, getHeight());
    navigator.setBounds (getWidth() - navigatorSize, 0, navigatorSize, navigatorSize);
}

} // namespace NORVELL_VEXEL
