/*
 * Shows a drum's or kit's small picture and turns mouse gestures on it into listener calls and
 * JUCE drags. A press resets the drag state, mouseDrag starts at most one drag per press, and the
 * release reports a click only if no drag began. The drag mode outlives the release, so the icon
 * dropped on can still read it from the source.
 */
#include "DrumSetIcon.h"

#include "DrumIconLoader.h"
#include "StudioGuiMessages.h"
#include "VXDDrumsDroppedListener.h"

#include "VXD/commands/NJGuiMessageType.h"

namespace NORVELL_VEXEL
{
DrumSetIcon::DrumSetIcon (NJGuiInterface* editor, int drum, const juce::String& name, int index, VXDDrumsDroppedListener* listener,
                          float threshold, bool noteListening)
    : juce::ImageButton (name), DrumNoteListening (editor, drum, noteListening), gui (editor), iconIndex (index),
      droppedListener (listener), hitTestThreshold (threshold)
{
    JUCE_ASSERT_MESSAGE_THREAD
    setTooltip (name);
    setSize (size, size);
}

void DrumSetIcon::SetIcon (int index, float normalOpacity)
{
    iconIndex = index;
    const juce::Image picture = iconsFolder == juce::File()
                                    ? DrumIconLoader::Load (gui, index, GetDrum(), preset, true, this)
                                    : DrumIconLoader::Load (gui, index, GetDrum(), preset, true, this, iconsFolder);
    // The index is kept even when no picture loads; the old image then stays.
    if (! picture.isValid())
        return;
    setImages (false, true, true, picture, normalOpacity, juce::Colours::transparentBlack, picture, 1.0f,
               juce::Colour (255, 165, 0).withAlpha (0.2f), picture, 1.0f, juce::Colours::white.withAlpha (0.4f), hitTestThreshold);
    repaint();
}

void DrumSetIcon::SetPreset (NorvellPreset* newPreset)
{
    // Compared before the assignment, which would make the two equal. A different preset is only
    // stored, and the picture waits for the next SetIcon.
    const bool same = newPreset == preset;
    preset = newPreset;
    if (same)
        SetIcon (iconIndex, 1.0f);
}

void DrumSetIcon::mouseDown (const juce::MouseEvent& event)
{
    dragMode = 0;
    dragging = false;
    juce::ImageButton::mouseDown (event);
}

void DrumSetIcon::mouseDrag (const juce::MouseEvent& event)
{
    // Read on each drag event, before the early return, so pressing or releasing Ctrl during a
    // drag still changes the mode.
    dragMode = event.mods.isCtrlDown() ? swapMode : copyMode;
    if (! isEnabled() || ! event.mouseWasDraggedSinceMouseDown() || dragging)
        return;
    // Without a container above this icon no drag starts, and the release still counts as a click.
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
    {
        dragging = true;
        container->startDragging (GetDragDescription(), this);
        // The listener gets true for a drum and false for a kit.
        if (droppedListener != nullptr)
            droppedListener->DragStarted (iconIndex != 0);
    }
}

void DrumSetIcon::mouseUp (const juce::MouseEvent& event)
{
    // Saved before the flag is cleared, since the click test below needs it.
    const bool dragged = dragging;
    dragging = false;
    if (releaseMessage)
        SendStudioGuiMessage (gui, NJGuiMessageType::releasePad, { GetDrum() }, true);
    // The click fired on the press; the button only leaves its pressed look here.
    juce::ImageButton::mouseUp (event);
    if (! dragged && droppedListener != nullptr)
        droppedListener->IconClicked (GetDrum());
}

void DrumSetIcon::mouseDoubleClick (const juce::MouseEvent&)
{
    // Icons that take drops ignore double clicks.
    if (IsDropTarget() || droppedListener == nullptr)
        return;
    if (iconIndex == 0)
        droppedListener->KitDoubleClicked();
    else
        droppedListener->DrumDoubleClicked (GetDrum());
}

void DrumSetIcon::Grow (bool grown)
{
    // A repeated enter or exit would otherwise shift the icon by another pixel.
    if (grown == isGrown)
        return;
    isGrown = grown;
    // An icon at x 10, 32 wide, moves to 9 and becomes 34 wide, so its centre stays; shrinking
    // brings it back to 10.
    const int step = grown ? -1 : 1;
    setBounds (getX() + step, getY() + step, grown ? grownSize : size, grown ? grownSize : size);
}

void DrumSetIcon::mouseEnter (const juce::MouseEvent& event)
{
    Grow (true);
    juce::ImageButton::mouseEnter (event);
}

void DrumSetIcon::mouseExit (const juce::MouseEvent& event)
{
    Grow (false);
    juce::ImageButton::mouseExit (event);
}

void DrumSetIcon::paintButton (juce::Graphics& g, bool over, bool down)
{
    juce::ImageButton::paintButton (g, over, down || getToggleState());
}

void DrumSetIcon::NoteChanged (bool down) { setToggleState (down, juce::dontSendNotification); }

} // namespace NORVELL_VEXEL
