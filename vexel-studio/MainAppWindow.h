#pragma once

#include "MainComponent.h"

namespace NORVELL_STUDIO
{
/** The program's one window: "Vexel Controller Studio", the main view's
    menus, not resizable. Closing it asks the save question first: Cancel
    keeps it open, and so does a save that failed (the changes would be lost). */
class MainAppWindow final : public juce::DocumentWindow
{
public:
    static constexpr const char* title = "Vexel Controller Studio";
    static constexpr int windowWidth = 819;
    static constexpr int windowHeight = 720;

    MainAppWindow (NORVELL_VEXEL::VXDMidiInputs& hub, VXDHWSettingComponent::Settings settings);
    ~MainAppWindow() override;

    VXDHWSettingComponent& GetView() noexcept { return content->GetView(); }

    void closeButtonPressed() override;

private:
    MainComponent* content;
};

} // namespace NORVELL_STUDIO
