#pragma once

#include "ZorvCtrlPickerButton.h"

namespace NORVELL_MINI
{
/** The picture button of a knob: an ellipse with curved corner arcs. */
class KnobButton : public ZorvCtrlPickerButton
{
public:
    using ZorvCtrlPickerButton::ZorvCtrlPickerButton;

    PickerButtonLook::Kind GetKind() const noexcept override { return PickerButtonLook::Kind::knob; }
    void resized() override;
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

protected:
    juce::Path GetFillShape() const override;
};

} // namespace NORVELL_MINI
