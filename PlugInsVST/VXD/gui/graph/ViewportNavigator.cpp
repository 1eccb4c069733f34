/*
 * Keeps a scaled picture of the viewport's content and a frame for the visible part, stored as
 * fractions of the content. Size changes start a timer whose single tick redraws the picture,
 * while scrolling only moves the frame. Dragging runs the same mapping backwards, from thumbnail
 * pixels to fractions to a view position.
 */
#include "ViewportNavigator.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
const juce::Colour frameColour = juce::Colour (255, 0, 0).withAlpha (0.55f);
} // namespace

ViewportNavigator::ViewportNavigator (juce::Viewport* v) { SetViewport (v); }

ViewportNavigator::~ViewportNavigator()
{
    JUCE_ASSERT_MESSAGE_THREAD
    Detach();
}

void ViewportNavigator::Detach()
{
    // Both listeners must come off before the pointers are cleared, or the old components would go
    // on calling this object.
    if (viewport != nullptr)
        viewport->removeComponentListener (this);
    if (viewed != nullptr)
        viewed->removeComponentListener (this);
    viewport = nullptr;
    viewed = nullptr;
}

void ViewportNavigator::SetViewport (juce::Viewport* v)
{
    Detach();
    viewport = v;
    if (viewport != nullptr)
    {
        viewport->addComponentListener (this);
        viewed = viewport->getViewedComponent();
        if (viewed != nullptr)
            viewed->addComponentListener (this);
    }
    // Starts the timer, so a new viewport gets its thumbnail after the usual delay.
    resized();
}

// Starting a running timer restarts its countdown, so a burst of resizes ends in one snapshot, 500
// ms after the last.
void ViewportNavigator::resized() { startTimer (refreshMs); }

void ViewportNavigator::timerCallback()
{
    // Makes the timer fire once per request instead of repeating.
    stopTimer();
    RefreshThumbnail();
}

void ViewportNavigator::RefreshThumbnail()
{
    // The viewport may have been given other content since the last refresh, so the listeners are
    // moved to it first. The pointer is passed by value and survives Detach clearing the member.
    if (viewport != nullptr && viewport->getViewedComponent() != viewed)
        SetViewport (viewport);
    if (viewed != nullptr && getWidth() > 0 && getHeight() > 0 && viewed->getWidth() > 0)
    {
        // The scale comes from the widths alone: a 200 pixel navigator over a 2000 pixel canvas
        // gives 0.1.
        const float scale = (float) getWidth() / (float) viewed->getWidth();
        thumbnail = viewed->createComponentSnapshot (viewed->getLocalBounds(), true, scale);
    }
    UpdateArea();
}

void ViewportNavigator::UpdateArea()
{
    if (viewport == nullptr || viewed == nullptr || viewed->getWidth() <= 0 || viewed->getHeight() <= 0)
        return;
    const float w = (float) viewed->getWidth(), h = (float) viewed->getHeight();
    // With a 2000 by 1000 canvas, a 400 by 200 view at (500, 250) gives { 0.25, 0.25, 0.2, 0.2 }.
    area = { viewport->getViewPositionX() / w, viewport->getViewPositionY() / h, viewport->getViewWidth() / w,
             viewport->getViewHeight() / h };
    repaint();
}

void ViewportNavigator::componentMovedOrResized (juce::Component& component, bool moved, bool sized)
{
    if (&component == viewed && moved && ! sized)
    {
        UpdateArea(); // the viewport scrolled its content
        return;
    }
    if (sized || moved)
    {
        // Only a resized canvas needs a new picture; a resized viewport just changes the frame.
        if (&component == viewed)
            startTimer (refreshMs);
        UpdateArea();
    }
}

juce::Rectangle<float> ViewportNavigator::AreaInPixels() const noexcept
{
    return { area.getX() * getWidth(), area.getY() * getHeight(), area.getWidth() * getWidth(), area.getHeight() * getHeight() };
}

void ViewportNavigator::paint (juce::Graphics& g)
{
    if (thumbnail.isValid())
        g.drawImage (thumbnail, getLocalBounds().toFloat());
    else
        g.fillAll (juce::Colours::black);
    if (viewport != nullptr)
    {
        g.setColour (frameColour);
        g.drawRect (AreaInPixels(), 2.0f);
    }
}

void ViewportNavigator::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (AreaInPixels().contains (e.position) ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void ViewportNavigator::mouseDown (const juce::MouseEvent& e)
{
    // A press outside the frame leaves dragStart negative, which makes mouseDrag ignore the
    // gesture.
    if (e.mods.isLeftButtonDown() && AreaInPixels().contains (e.position))
        dragStart = area.getPosition();
}

void ViewportNavigator::mouseDrag (const juce::MouseEvent& e)
{
    if (dragStart.x < 0.0f || viewport == nullptr || viewed == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;
    const auto offset = e.getOffsetFromDragStart().toFloat();
    // The offset counts from the press, so steps do not add up errors. From 0.25, dragging 50
    // pixels in a 200 pixel navigator gives 0.5, or x 1000 on a 2000 pixel canvas. The inner max
    // keeps the upper limit from going below 0 when the view is larger than the canvas, as
    // std::clamp requires.
    const float x = std::clamp (dragStart.x + offset.x / getWidth(), 0.0f, std::max (0.0f, 1.0f - area.getWidth()));
    const float y = std::clamp (dragStart.y + offset.y / getHeight(), 0.0f, std::max (0.0f, 1.0f - area.getHeight()));
    viewport->setViewPosition ((int) (x * viewed->getWidth()), (int) (y * viewed->getHeight()));
    UpdateArea();
}

void ViewportNavigator::mouseUp (const juce::MouseEvent&) { dragStart = { -1.0f, -1.0f }; }

} // namespace NORVELL_VEXEL
