#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_MINI
{
class VexelMiniLnkManager;

/** Edits the two settings of the small controller that belong to no
    control: the knobs' acceleration curve and the pads' velocity curve. A
    choice is sent to the controller at once; the lists show what the model
    holds when the controller answers, and showing it sends nothing back. */
class VexelMiniGlobalParametersComponent : public juce::Component, private juce::ComboBox::Listener
{
public:
    explicit VexelMiniGlobalParametersComponent (VexelMiniLnkManager& link);
    ~VexelMiniGlobalParametersComponent() override;

    /** Reloads both lists from the model. */
    void Update();
    void resized() override;

    juce::ComboBox& GetKnobCurveList() noexcept { return knobCurve; }
    juce::ComboBox& GetPadCurveList() noexcept { return padCurve; }

private:
    void comboBoxChanged (juce::ComboBox* list) override;

    VexelMiniLnkManager& link;
    juce::GroupComponent group { "new group", "Global Control Parameters" };
    juce::Label knobLabel { "new label", "Knob Acceleration :" };
    juce::Label padLabel { "new label", "Pad Curve :" };
    juce::ComboBox knobCurve { "Knob Curve" };
    juce::ComboBox padCurve { "Pad Curve" };
};

} // namespace NORVELL_MINI
