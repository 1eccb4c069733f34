#pragma once

#include "VXDCtrlPickerComponent.h"

namespace NORVELL_STUDIO
{
/** The full-size controller's picture (600 x 458, shown unscaled) with a
    button over each of its 36 knobs, 55 switches, 8 pads and the touch pad,
    laid out at the boxes the picture was drawn from. */
class VexelHWCtrlPickerComponent final : public VXDCtrlPickerComponent
{
public:
    /** The touch pad's index in the selection it reports. */
    static constexpr int touchPadIndex = 9;

    /** With the program's embedded picture. */
    VexelHWCtrlPickerComponent();

    void resized() override;
    void buttonClicked (juce::Button* button) override;
};

} // namespace NORVELL_STUDIO
