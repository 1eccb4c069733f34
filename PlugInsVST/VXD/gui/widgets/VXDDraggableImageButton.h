#pragma once

#include "DragKinds.h"
#include "DropRule.h"
#include "VXDSwitchButton.h"

namespace NORVELL_VEXEL
{
/** A picture button of a row (patterns, banks, instruments, sequencer,
    effect and track positions, steps) that is both a drag source and a drop
    target: dragged onto another button of the same kind in the same row it
    asks the editor to copy its item over the target, or with Ctrl to swap
    the two (the copy, move or swap message, sent asynchronously). The target
    lights while a drag hovers it and flashes for half a second on a drop.
    Drags of other kinds, from other rows or windows, or from any other
    class are refused. A click writes nothing. */
class VXDDraggableImageButton : public VXDSwitchButton, public juce::DragAndDropTarget, public juce::Timer
{
public:
    static constexpr int flashMs = 500;
    /** The drag picture's alpha is the button's times this. */
    static constexpr float dragPictureAlpha = 0.6f;

    VXDDraggableImageButton (NJGuiInterface* gui, int kind, int value, const juce::String& name,
                             const SwitchButtonPictures& pictures);

    int GetDragKind() const noexcept { return dragKind; }
    int GetValue() const noexcept { return value; }
    int GetDropAction() const noexcept { return dropAction; }
    bool IsDragging() const noexcept { return dragging; }
    bool IsDropHovered() const noexcept { return dropHover; }
    const juce::String& GetDescription() const noexcept { return description; }

    /** The picture a drag carries: the button as shown now, its alpha times 0.6. */
    juce::Image CreateDragPicture();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    void timerCallback() override;

private:
    DropRule::Party AsParty() const;
    /** A hovered drop target that was on when the drag came shows its hover look. */
    void ShowDropHover (bool on);
    /** The dragged button, when the drag is one of this class's; null otherwise. */
    static const VXDDraggableImageButton* SourceOf (const SourceDetails& details) noexcept;

    bool dropHover = false;
    bool dragging = false;
    int dragKind;
    int value;
    int dropAction = DragKinds::noAction;
    juce::String description;
};

} // namespace NORVELL_VEXEL
