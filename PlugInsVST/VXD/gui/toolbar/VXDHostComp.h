/*
 * Ties two switches to their parameters, listening to the buttons on one side and to parameter
 * changes on the other.
 */
#pragma once

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"
#include "VXD/gui/widgets/VXDSwitchButton.h"

namespace NORVELL_VEXEL
{
/** The toolbar's host-sync switches: Host follows the host's transport,
    Tempo its tempo. */
class VXDHostComp : public juce::Component, private juce::Button::Listener, private NJParameterListener
{
public:
    explicit VXDHostComp (NJGuiInterface* gui);
    ~VXDHostComp() override;

    VXDSwitchButton& GetHostButton() noexcept { return host; }
    VXDSwitchButton& GetTempoButton() noexcept { return tempo; }

    void enablementChanged() override;

private:
    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;

    NJGuiInterface* gui;
    VXDSwitchButton host, tempo;
    // Declared after the switches, so destroyed before them: members go in reverse order, and
    // parameterChanged uses both switches.
    NJListenerRegistration hostRegistration, tempoRegistration;
};

} // namespace NORVELL_VEXEL
