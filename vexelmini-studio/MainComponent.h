#pragma once

#include "VexelMiniSettingComponent.h"

#include "studio-common/VXDAboutPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_MINI
{
/** The window's content: the main view, and over it the about panel
    (hidden until the File menu shows it; a click hides it again). */
class MainComponent : public juce::Component
{
public:
    static constexpr int tooltipDelayMs = 700;

    explicit MainComponent (NORVELL_VEXEL::MidiPortSystem& ports = NORVELL_VEXEL::MidiPortSystem::GetDefault());
    ~MainComponent() override;

    void ShowAbout();
    void LoadSettings() { view.LoadSettings(); }
    void SaveSettings() { view.SaveSettings(); }
    void Store() { view.Store(); }
    void Reset() { view.Reset(); }
    void Connect() { view.Connect(); }
    bool IsConnected() const noexcept { return view.IsConnected(); }

    VexelMiniSettingComponent& GetView() noexcept { return view; }
    NORVELL_STUDIO::VXDAboutPanel& GetAbout() noexcept { return *about; }

    void resized() override;

private:
    juce::TooltipWindow tooltips { nullptr, tooltipDelayMs };
    VexelMiniSettingComponent view;
    std::unique_ptr<NORVELL_STUDIO::VXDAboutPanel> about;
};

} // namespace NORVELL_MINI
