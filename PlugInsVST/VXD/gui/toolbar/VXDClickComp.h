#pragma once

#include "VXD/gui/widgets/VXDMixerKnob.h"
#include "VXD/gui/widgets/VXDSwitchButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The toolbar's metronome: its switch (which writes its parameter itself)
    and the click volume knob. */
class VXDClickComp : public juce::Component, private juce::Slider::Listener
{
public:
    explicit VXDClickComp (NJGuiInterface* gui);
    ~VXDClickComp() override;

    VXDSwitchButton& GetSwitch() noexcept { return metronome; }
    VXDMixerKnob& GetKnob() noexcept { return volume; }

private:
    void sliderValueChanged (juce::Slider*) override;

    NJGuiInterface* gui;
    VXDSwitchButton metronome;
    VXDMixerKnob volume;
};

} // namespace NORVELL_VEXEL
