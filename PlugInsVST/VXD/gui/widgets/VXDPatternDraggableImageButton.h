#pragma once

#include "VXDPatternRecallDraggableImageButton.h"

namespace NORVELL_VEXEL
{
/** A pattern recall button that keeps one more integer for its owner. */
class VXDPatternDraggableImageButton : public VXDPatternRecallDraggableImageButton
{
public:
    VXDPatternDraggableImageButton (NJGuiInterface* gui, int ownerInteger, int kind, int value, const juce::String& name,
                                    const SwitchButtonPictures& pictures)
        : VXDPatternRecallDraggableImageButton (gui, kind, value, name, pictures), ownerValue (ownerInteger)
    {
    }

    int GetOwnerValue() const noexcept { return ownerValue; }

private:
    int ownerValue;
};

} // namespace NORVELL_VEXEL
