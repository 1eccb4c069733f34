#pragma once

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"
#include "VXD/gui/widgets/VXDSwitchButton.h"

namespace NORVELL_VEXEL
{
/** The toolbar's soft clip: its switch and two red clip lamps, lit when the
    output clipped and put out by a click on them. */
class VXDLimiterComp : public juce::Component, private juce::Button::Listener, private NJParameterListener
{
public:
    static constexpr int lampX = 6;
    static constexpr int upperLampY = 7;
    static constexpr int lowerLampY = 15;

    explicit VXDLimiterComp (NJGuiInterface* gui);
    ~VXDLimiterComp() override;

    bool AreLampsLit() const noexcept { return lit; }
    VXDSwitchButton& GetSwitch() noexcept { return softClip; }
    /** Whether a point of the component lies on the two lamps (of that size). */
    static bool IsOnLamps (juce::Point<int> point, int lampWidth, int lampHeight) noexcept;

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;

    NJGuiInterface* gui;
    VXDSwitchButton softClip;
    juce::Image lamp;
    bool lit = false;
    NJListenerRegistration clipRegistration;
};

} // namespace NORVELL_VEXEL
