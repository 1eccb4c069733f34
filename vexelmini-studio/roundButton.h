#pragma once

#include "ZorvCtrlPickerButton.h"

namespace NORVELL_MINI
{
/** The picture button of "Select": an ellipse with curved corner arcs. */
class roundButton : public ZorvCtrlPickerButton
{
public:
    using ZorvCtrlPickerButton::ZorvCtrlPickerButton;

    PickerButtonLook::Kind GetKind() const noexcept override { return PickerButtonLook::Kind::round; }
    void resized() override;
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

protected:
    juce::Path GetFillShape() const override;
};

} // namespace NORVELL_MINI
