/*
 * Covers a controller picture with buttons and shows which control is selected and how far the pad
 * calibration has come. Three radio groups keep three independent selections: the controls, the
 * effects and the pad contexts. SelectControl sets a button's on state, and its group turns the
 * previous one off. The calibration calls move the pads from state to state and share one strip of
 * steps. The constructor registers this component with every button, but buttonClicked is left to
 * subclasses.
 */
#include "VXDCtrlPickerComponent.h"

#include "ControlKind.h"
#include "ControlTables.h"

namespace NORVELL_STUDIO
{
VXDCtrlPickerComponent::VXDCtrlPickerComponent (int knobCount, int switchCount, const juce::Image& controllerPicture)
{
    // In this order: a switch over a knob (the wheel's push, the loop knob's push) takes the clicks.
    for (int i = 0; i < knobCount; ++i)
    {
        auto& button = *knobButtons.emplace_back (std::make_unique<VXDCtrlPickerButton>());
        button.setRadioGroupId (controlsGroup);
        button.addListener (this);
        addAndMakeVisible (button);
    }
    for (int i = 0; i < switchCount; ++i)
    {
        auto& button = *switchButtons.emplace_back (std::make_unique<VXDCtrlPickerButton>());
        button.setRadioGroupId (SwitchRadioGroup (i));
        button.addListener (this);
        addAndMakeVisible (button);
    }
    for (auto& pad : padButtons)
    {
        pad.setRadioGroupId (controlsGroup);
        pad.addListener (this);
        addAndMakeVisible (pad);
    }
    touchPadButton.setRadioGroupId (controlsGroup);
    touchPadButton.addListener (this);
    addAndMakeVisible (touchPadButton);
    // Added last, so it lies in front of the buttons, and hidden until ShowCalibrationStep places
    // it.
    addChildComponent (calibrationSteps);
    picture = controllerPicture;
}

VXDCtrlPickerComponent::~VXDCtrlPickerComponent()
{
    // The buttons are members and still exist here; detaching them first keeps them from calling a
    // listener that is being destroyed.
    touchPadButton.removeListener (this);
    for (auto& pad : padButtons)
        pad.removeListener (this);
    for (auto& button : switchButtons)
        button->removeListener (this);
    for (auto& button : knobButtons)
        button->removeListener (this);
}

int VXDCtrlPickerComponent::SwitchRadioGroup (int index) const
{
    // Both range tests rely on the ids of each trio being consecutive.
    if (index >= ControlTables::selectSwitch && index <= ControlTables::muteSwitch)
        return padContextGroup;
    if (index >= ControlTables::filterSwitch && index <= ControlTables::rollerSwitch)
        return effectGroup;
    return controlsGroup;
}

VXDCtrlPickerButton* VXDCtrlPickerComponent::GetKnobButton (int index) const
{
    // An index out of range gives null, which SelectControl takes as nothing to select.
    return index >= 0 && index < (int) knobButtons.size() ? knobButtons[(size_t) index].get() : nullptr;
}

VXDCtrlPickerButton* VXDCtrlPickerComponent::GetSwitchButton (int index) const
{
    return index >= 0 && index < (int) switchButtons.size() ? switchButtons[(size_t) index].get() : nullptr;
}

VXDPadButton* VXDCtrlPickerComponent::GetPadButton (int index) const
{
    return index >= 0 && index < padCount ? const_cast<VXDPadButton*> (&padButtons[(size_t) index]) : nullptr;
}

void VXDCtrlPickerComponent::SelectControl (int kind, int index)
{
    juce::Button* button = nullptr;
    switch (kind)
    {
        case switchKind: button = GetSwitchButton (index); break;
        case knobKind: button = GetKnobButton (index); break;
        case padKind: button = GetPadButton (index); break;
        case touchPadKind: button = &touchPadButton; break;
        default: break;
    }
    // Without a notification the listeners do not take this for a click, while the radio group
    // still turns its other buttons off.
    if (button != nullptr)
        button->setToggleState (true, juce::dontSendNotification);
}

void VXDCtrlPickerComponent::ShowCalibrationStep (int pad, int step)
{
    auto* button = GetPadButton (pad);
    if (button == nullptr)
        return;
    // Starting a pad finishes the one before: pad 3 at step 0 marks pad 2 calibrated. The last pad
    // has no successor, so MarkPadsCalibrated has to complete it.
    if (pad > 0 && step == 0)
        GetPadButton (pad - 1)->SetCalibrationState (VXDPadButton::calibrated);
    // The strip takes the pad's left edge and width, but its height is measured from the
    // component's bottom: in one 400 high it starts at 355.
    calibrationSteps.setBounds (button->getX(), getHeight() - stepsAboveBottom, button->getWidth(), stepsHeight);
    calibrationSteps.setVisible (true);
    calibrationSteps.SetStep (step);
    // The step number itself serves as the pad's state, sharing one value range with `normal` and
    // `calibrated`.
    button->SetCalibrationState ((int8_t) step);
}

void VXDCtrlPickerComponent::EndCalibration()
{
    // Returns the pads to their normal look, whatever step was reached; MarkPadsCalibrated differs
    // only in leaving them marked as done.
    calibrationSteps.setVisible (false);
    SetAllPads (VXDPadButton::normal);
    repaint();
}

void VXDCtrlPickerComponent::MarkPadsCalibrated()
{
    calibrationSteps.setVisible (false);
    SetAllPads (VXDPadButton::calibrated);
    repaint();
}

void VXDCtrlPickerComponent::SetAllPads (int8_t state)
{
    for (auto& pad : padButtons)
        pad.SetCalibrationState (state);
}

void VXDCtrlPickerComponent::paint (juce::Graphics& g)
{
    // The picture is stretched to fill the component; without a valid one only the buttons show.
    if (picture.isValid())
        g.drawImage (picture, getLocalBounds().toFloat());
}

} // namespace NORVELL_STUDIO
