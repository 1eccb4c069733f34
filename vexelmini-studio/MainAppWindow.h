#pragma once

#include "MainComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_MINI
{
/** The program's one window: "File" (open, save, about) and "Action"
    (store, reset, and connect while no controller is connected) menus,
    Ctrl+O and Ctrl+S, and the main component as its content. Closing it
    quits without a question: nothing of the program is unsaved that the
    controller does not hold. */
class MainAppWindow final : public juce::DocumentWindow, public juce::MenuBarModel, public juce::ApplicationCommandTarget
{
public:
    static constexpr const char* title = "VexelMini Controller Studio";
    static constexpr juce::uint32 backgroundColour = 0xFFF0FFFF;
    static constexpr int windowWidth = 1063;
    static constexpr int windowHeight = 800;
    static constexpr int titleBarHeight = 20;

    enum Command
    {
        openCommand = 1,
        saveCommand = 2,
        aboutCommand = 3
    };
    enum ActionItem
    {
        storeItem = 1,
        resetItem = 2,
        connectItem = 3
    };
    enum Menu
    {
        fileMenu = 0,
        actionMenu = 1
    };

    explicit MainAppWindow (NORVELL_VEXEL::MidiPortSystem& ports = NORVELL_VEXEL::MidiPortSystem::GetDefault(),
                            std::function<void()> requestQuit = {});
    ~MainAppWindow() override;

    MainComponent& GetContent() noexcept { return *content; }
    juce::ApplicationCommandManager& GetCommandManager() noexcept { return commands; }

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int index, const juce::String& name) override;
    void menuItemSelected (int itemId, int menuIndex) override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& ids) override;
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform (const InvocationInfo& info) override;

    void closeButtonPressed() override;

private:
    juce::ApplicationCommandManager commands;
    MainComponent* content;
    std::function<void()> requestQuit;
};

} // namespace NORVELL_MINI
