/*
 * Paints a pad's button in one flat colour while a calibration state is set, green for calibrated
 * and orange for any other, and in its ordinary look when normal.
 */
#include "VXDPadButton.h"

namespace NORVELL_STUDIO
{
void VXDPadButton::SetCalibrationState (int8_t state)
{
    calibrationState = state;
    repaint();
}

void VXDPadButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    if (calibrationState == normal)
    {
        PaintLook (g, isMouseOver, isButtonDown);
        return;
    }
    g.fillAll (juce::Colour (calibrationState == calibrated ? calibratedColour : stepColour));
}

} // namespace NORVELL_STUDIO
