/*
 * Handles a pattern key that is both a radio button and a drag source. A press clears the drag
 * flag, the first real movement starts one drag, and the release clears the flag again. Mouse
 * events also go to the base class, so switching keeps working.
 */
#include "VXDPatternSelectButton.h"

#include "VXD/gui/views/common/ViewPictures.h"

namespace NORVELL_VEXEL
{
VXDPatternSelectButton::VXDPatternSelectButton (NJGuiInterface* gui, int i)
    : NJSwitchButton (gui, noParameter, SelectKeyPictures::ForPattern (i).states), index (i), patternId (i),
      keyPictures (SelectKeyPictures::ForPattern (i))
{
    setName (juce::String (i + 1));
    setRadioGroupId (radioGroup, juce::dontSendNotification);
    setTriggeredOnMouseDown (true);
}

void VXDPatternSelectButton::SetBlink (bool on)
{
    if (blinking == on)
        return;
    blinking = on;
    repaint();
}

bool VXDPatternSelectButton::hitTest (int x, int y)
{
    juce::Point<int> origin;
    return SelectKeyPictures::Hits (GetShownPicture (origin), x, y, getWidth(), getHeight());
}

void VXDPatternSelectButton::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;
    NJSwitchButton::mouseDown (e);
}

void VXDPatternSelectButton::mouseDrag (const juce::MouseEvent& e)
{
    NJSwitchButton::mouseDrag (e);
    // Drag events keep arriving while the mouse moves, so the flag limits each press to one
    // startDragging() call. Small jitter during a click does not count as a drag.
    if (dragging || ! e.mouseWasDraggedSinceMouseDown())
        return;
    dragging = true;
    // No picture of its own: an empty one keeps the toolkit from taking a snapshot.
    juce::Image none (juce::Image::ARGB, 1, 1, true);
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging (dragDescription, this, juce::ScaledImage (none), false);
}

void VXDPatternSelectButton::mouseUp (const juce::MouseEvent& e)
{
    dragging = false;
    NJSwitchButton::mouseUp (e);
}

void VXDPatternSelectButton::paintOverChildren (juce::Graphics& g)
{
    // Painted after the switch picture, so the blink covers it; hovering selects the matching
    // variant.
    if (blinking)
        ViewPictures::Draw (g, isOver() ? keyPictures.blinkHover : keyPictures.blink, getLocalBounds());
}

} // namespace NORVELL_VEXEL
