#pragma once

#include "VXDCtrlPickerButton.h"

#include <cstdint>

namespace NORVELL_STUDIO
{
/** A pad's button: besides the ordinary look it shows the pad calibration,
    orange while the pad is at a step, green once it is calibrated. */
class VXDPadButton final : public VXDCtrlPickerButton
{
public:
    static constexpr int8_t normal = -1;
    static constexpr int8_t calibrated = 3;
    static constexpr juce::uint32 calibratedColour = 0xFF9DE580; // 157, 229, 128
    static constexpr juce::uint32 stepColour = 0xFFE3C780;       // 227, 199, 128

    void SetCalibrationState (int8_t state);
    int8_t GetCalibrationState() const noexcept { return calibrationState; }

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    int8_t calibrationState = normal;
};

} // namespace NORVELL_STUDIO
