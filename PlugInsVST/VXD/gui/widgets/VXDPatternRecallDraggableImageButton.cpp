/*
 * Turns a Ctrl-press into a MIDI learn request and leaves other presses to the draggable button.
 */
#include "VXDPatternRecallDraggableImageButton.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDPatternRecallDraggableImageButton::VXDPatternRecallDraggableImageButton (NJGuiInterface* gui, int kind, int value,
                                                                            const juce::String& name,
                                                                            const SwitchButtonPictures& pictures)
    : VXDDraggableImageButton (gui, kind, value, name, pictures)
{
}

int VXDPatternRecallDraggableImageButton::GetLearnTarget() const noexcept
{
    // Any kind but pattern is numbered as a bank: pattern 5 gives 3065, bank 2 gives 3058.
    return GetDragKind() == DragKinds::pattern ? ParameterIds::patternButton + GetValue() : ParameterIds::bankButton + GetValue();
}

void VXDPatternRecallDraggableImageButton::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isCtrlDown())
    {
        if (GetGui() != nullptr)
            GetGui()->ShowMidiNoteLearnBubble (GetLearnTarget(), this);
        // A Ctrl-press ends here even without an editor, so the base class sees no press for it.
        return;
    }
    VXDDraggableImageButton::mouseDown (event);
}

} // namespace NORVELL_VEXEL
