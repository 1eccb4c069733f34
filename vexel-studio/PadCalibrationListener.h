#pragma once

namespace NORVELL_STUDIO
{
/** How the pad calibration shows its steps on the controller picture. */
class PadCalibrationListener
{
public:
    virtual ~PadCalibrationListener() = default;
    /** Pad 0 to 7 is at its step 0 to 2 (first, second, third hit). */
    virtual void ShowCalibrationStep (int pad, int step) = 0;
    /** Every pad back to its ordinary look. */
    virtual void EndCalibration() = 0;
    /** Every pad shown as calibrated. */
    virtual void MarkPadsCalibrated() = 0;
};

} // namespace NORVELL_STUDIO
