#pragma once

#include "PickerButtonLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_STUDIO
{
/** A transparent button over one control of the picture. It does not
    toggle when clicked: only the picker turns it on, as the selected
    control, and its radio group turns the others of the group off. */
class VXDCtrlPickerButton : public juce::Button
{
public:
    static constexpr int defaultWidth = 60;
    static constexpr int defaultHeight = 40;

    VXDCtrlPickerButton();

    void resized() override;
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

protected:
    void PaintLook (juce::Graphics& g, bool isMouseOver, bool isButtonDown);

private:
    std::array<juce::Path, 4> brackets;
};

} // namespace NORVELL_STUDIO
