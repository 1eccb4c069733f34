#pragma once

#include "GUIControlListener.h"
#include "PadCalibSteps.h"
#include "PadCalibrationListener.h"
#include "VXDCtrlPickerButton.h"
#include "VXDPadButton.h"

#include <memory>
#include <vector>

namespace NORVELL_STUDIO
{
/** A picture of a controller with a transparent button over every control:
    knobs, switches, 8 pads and the touch pad. A click tells the listener
    which control the user wants; the selection shows only as the buttons'
    on states, set by SelectControl. The context switches have radio groups
    of their own, so a lit context stays lit beside the selected control.
    During the pad calibration the pads show its progress, with a strip of
    three squares under the pad being calibrated. */
class VXDCtrlPickerComponent : public juce::Component, public juce::Button::Listener, public PadCalibrationListener
{
public:
    static constexpr int padCount = 8;
    static constexpr int controlsGroup = 1;
    static constexpr int effectGroup = 2;
    static constexpr int padContextGroup = 3;
    static constexpr int stepsHeight = 10;
    static constexpr int stepsAboveBottom = 45;

    VXDCtrlPickerComponent (int knobCount, int switchCount, const juce::Image& picture);
    ~VXDCtrlPickerComponent() override;

    void SetListener (GUIControlListener* newListener) noexcept { listener = newListener; }

    /** Turns a control's button on without a click: kind 0 switch, 1 knob,
        2 pad, 3 the touch pad (index ignored); anything else does nothing. */
    void SelectControl (int kind, int index);

    /** The radio group of switch i: "Select", "Solo", "Mute" share one,
        "Filter", "Slicer", "Roller" another, every other switch is with the
        knobs, pads and touch pad. */
    virtual int SwitchRadioGroup (int index) const;

    VXDCtrlPickerButton* GetKnobButton (int index) const;
    VXDCtrlPickerButton* GetSwitchButton (int index) const;
    VXDPadButton* GetPadButton (int index) const;
    VXDCtrlPickerButton& GetTouchPadButton() noexcept { return touchPadButton; }
    PadCalibSteps& GetCalibrationSteps() noexcept { return calibrationSteps; }

    // PadCalibrationListener
    void ShowCalibrationStep (int pad, int step) override;
    void EndCalibration() override;
    void MarkPadsCalibrated() override;

    void paint (juce::Graphics& g) override;

protected:
    GUIControlListener* GetListener() const noexcept { return listener; }

private:
    void SetAllPads (int8_t state);

    PadCalibSteps calibrationSteps;
    juce::Image picture;
    VXDCtrlPickerButton touchPadButton;
    std::vector<std::unique_ptr<VXDCtrlPickerButton>> knobButtons;
    std::vector<std::unique_ptr<VXDCtrlPickerButton>> switchButtons;
    std::array<VXDPadButton, padCount> padButtons;
    GUIControlListener* listener = nullptr;
};

} // namespace NORVELL_STUDIO
