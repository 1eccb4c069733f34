#pragma once

#include "VXDHWSettingComponent.h"

namespace NORVELL_STUDIO
{
/** The window's content: the tooltip window and the main view at its own size. */
class MainComponent final : public juce::Component, public juce::ActionListener
{
public:
    static constexpr int tooltipDelayMs = 700;

    MainComponent (NORVELL_VEXEL::VXDMidiInputs& hub, VXDHWSettingComponent::Settings settings);

    VXDHWSettingComponent& GetView() noexcept { return view; }

    void actionListenerCallback (const juce::String&) override {}

private:
    juce::TooltipWindow tooltips { nullptr, tooltipDelayMs };
    VXDHWSettingComponent view;
};

} // namespace NORVELL_STUDIO
