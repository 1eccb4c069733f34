#pragma once

#include "VXDDraggableImageButton.h"

namespace NORVELL_VEXEL
{
/** A pattern or bank button of the controller panel: a Ctrl-click opens the
    MIDI note learn bubble for its selection parameter (3060 + pattern for a
    pattern, 3056 + bank for a bank). */
class VXDPatternRecallDraggableImageButton : public VXDDraggableImageButton
{
public:
    VXDPatternRecallDraggableImageButton (NJGuiInterface* gui, int kind, int value, const juce::String& name,
                                          const SwitchButtonPictures& pictures);

    /** The selection parameter a note is learned for. */
    int GetLearnTarget() const noexcept;

    void mouseDown (const juce::MouseEvent&) override;
};

} // namespace NORVELL_VEXEL
