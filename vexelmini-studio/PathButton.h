#pragma once

#include "ZorvCtrlPickerButton.h"

namespace NORVELL_MINI
{
/** The picture button of a shaped key (play, the performance block, the
    browse keys): its own fixed outline and four corner marks in button
    pixels; a resize changes none of them. */
class PathButton : public ZorvCtrlPickerButton
{
public:
    PathButton (int itemId, juce::Path outline, PickerButtonLook::Marks marks);

    PickerButtonLook::Kind GetKind() const noexcept override { return PickerButtonLook::Kind::path; }
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

protected:
    juce::Path GetFillShape() const override { return outline; }

private:
    const juce::Path outline;
    const PickerButtonLook::Marks marks;
};

} // namespace NORVELL_MINI
