#include "VXDDraggableImageButton.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
VXDDraggableImageButton::VXDDraggableImageButton (NJGuiInterface* gui, int kind, int itemValue, const juce::String& name,
                                                  const SwitchButtonPictures& pictures)
    : VXDSwitchButton (gui, noParameter, pictures), dragKind (kind), value (itemValue),
      description (DragKinds::GetDescription (kind))
{
    setName (name);
    setTooltip (name);
    setTriggeredOnMouseDown (false);
}

DropRule::Party VXDDraggableImageButton::AsParty() const { return { description, value, getParentComponent() }; }

const VXDDraggableImageButton* VXDDraggableImageButton::SourceOf (const SourceDetails& details) noexcept
{
    // A drag from another window, another toolkit class or none at all has
    // no source of this class: it is refused, never read as one.
    return dynamic_cast<const VXDDraggableImageButton*> (details.sourceComponent.get());
}

void VXDDraggableImageButton::mouseDown (const juce::MouseEvent& event)
{
    dropAction = DragKinds::noAction;
    dragging = false;
    VXDSwitchButton::mouseDown (event);
}

void VXDDraggableImageButton::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled() || ! event.mouseWasDraggedSinceMouseDown())
    {
        if (dragging)
            dropAction = DragKinds::GetDragActionFromModifiers (event);
        return;
    }
    if (dragging)
    {
        // Ctrl may be pressed or let go while the drag goes on.
        dropAction = DragKinds::GetDragActionFromModifiers (event);
        return;
    }
    if (description.isEmpty())
        return;
    dropAction = DragKinds::GetDragActionFromModifiers (event);
    dragging = true;
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging (description, this, juce::ScaledImage (CreateDragPicture()), true);
}

void VXDDraggableImageButton::mouseUp (const juce::MouseEvent& event) { VXDSwitchButton::mouseUp (event); }

juce::Image VXDDraggableImageButton::CreateDragPicture()
{
    // The button as shown (its hover and pressed looks included), made see-through.
    juce::Image picture = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    picture.multiplyAllAlphas (dragPictureAlpha);
    return picture;
}

bool VXDDraggableImageButton::hitTest (int x, int y)
{
    // Pattern and bank buttons are shaped: only their opaque pixels take clicks.
    if (dragKind == DragKinds::pattern || dragKind == DragKinds::bank)
        return NJSwitchButton::hitTest (x, y);
    return VXDSwitchButton::hitTest (x, y);
}

void VXDDraggableImageButton::ShowDropHover (bool on)
{
    dropHover = on;
    // During a drag the mouse belongs to the source, so nothing resets this look until the drag leaves.
    setState (on ? juce::Button::buttonOver : juce::Button::buttonNormal);
}

bool VXDDraggableImageButton::isInterestedInDragSource (const SourceDetails& details)
{
    if (! details.description.isString())
        return false;
    const VXDDraggableImageButton* source = SourceOf (details);
    if (source == nullptr)
        return false;
    DropRule::Party party = source->AsParty();
    party.description = details.description.toString();
    return DropRule::Accepts (&party, AsParty());
}

void VXDDraggableImageButton::itemDragEnter (const SourceDetails&)
{
    const bool wasOn = getToggleState();
    setToggleState (true, juce::dontSendNotification);
    ShowDropHover (wasOn);
    repaint();
}

void VXDDraggableImageButton::itemDragExit (const SourceDetails&)
{
    ShowDropHover (false);
    setToggleState (false, juce::dontSendNotification);
    repaint();
}

void VXDDraggableImageButton::itemDropped (const SourceDetails& details)
{
    // The toolkit asks first, but a drop is checked again before it edits anything.
    if (! isInterestedInDragSource (details))
    {
        ShowDropHover (false);
        return;
    }
    setToggleState (true, juce::dontSendNotification);
    startTimer (flashMs);
    ShowDropHover (false);
    repaint();
    const VXDDraggableImageButton* source = SourceOf (details);
    NJGuiInterface* gui = GetGui();
    if (gui == nullptr)
        return;
    auto message = std::make_unique<NJGuiMessage> (4u, 0u);
    message->SetInt (0, source->dropAction);
    message->SetInt (1, dragKind);
    message->SetInt (2, source->value);
    message->SetInt (3, value);
    gui->SendGuiMessage (NJGuiMessageType::copyMoveSwap, std::move (message), false);
}

void VXDDraggableImageButton::timerCallback()
{
    setToggleState (false, juce::dontSendNotification);
    stopTimer();
}

} // namespace NORVELL_VEXEL
