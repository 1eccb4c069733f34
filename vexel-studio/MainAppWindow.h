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

    /** `requestQuit` asks the program to end (by default the application's own request). */
    MainAppWindow (NORVELL_VEXEL::VXDMidiInputs& hub, VXDHWSettingComponent::Settings settings,
                   std::function<void()> requestQuit = {});
    ~MainAppWindow() override;

    VXDHWSettingComponent& GetView() noexcept { return content->GetView(); }

    void closeButtonPressed() override;

private:
    MainComponent* content;
    std::function<void()> requestQuit;
};

} // namespace NORVELL_STUDIO
