#pragma once

#include "JogWheelLogic.h"

#include "VXD/gui/widgets/VXDWheelEncoder.h"
#include "VXD/gui/views/common/ViewRegistrations.h"

namespace NORVELL_VEXEL
{
class VXDWheelHandler;

/** The on-screen jog wheel: it turns with the engine's jog position (3790)
    and tune offset (3837), a vertical drag turns only its picture, and a
    click is the wheel's push button (3791 = 1 on press, 0 on release). A
    Shift-release pushes it in select mode. */
class VXDInstrumentSelector : public VXDWheelEncoder
{
public:
    static constexpr int frameCount = 24;

    VXDInstrumentSelector (NJGuiInterface* gui, VXDWheelHandler* wheelHandler, int frames = frameCount);

    int GetShownStep() const noexcept { return JogWheelLogic::StepOfValue (getValue()); }

    void parameterChanged (int id, float value) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

private:
    void Write (int id, float value, bool notify);

    VXDWheelHandler* wheelHandler;
    JogWheelLogic logic;
    int pressY = 0;
    ViewRegistrations registrations;
};

std::unique_ptr<VXDInstrumentSelector> CreateInstrumentSelector (NJGuiInterface* gui, VXDWheelHandler* wheelHandler);

} // namespace NORVELL_VEXEL
