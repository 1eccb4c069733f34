#pragma once

#include "MainAppWindow.h"
#include "NLookAndFeel.h"

#include "studio-common/StudioUiScript.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_MINI
{
/** The small controller's configuration program: its look and feel and its
    window. Several copies may run at once; it keeps no settings of its own.
    Hidden from ordinary use, "--script FILE" and "--at 'TIME COMMAND'" play
    a UI script once the window shows (the script's own commands: "quit",
    "wait-connected" and those a launcher adds), which is how its end-to-end
    tests and anyone trying it drive it through the X server. */
class AppClass : public juce::JUCEApplication
{
public:
    static constexpr const char* name = "VexelMini Controller Studio";
    static constexpr const char* version = "1.0.2";

    struct Launch
    {
        std::function<NORVELL_STUDIO::StudioUiScript::Answer (const std::vector<std::string>& words)> command;
    };

    explicit AppClass (Launch launch = {});
    ~AppClass() override;

    const juce::String getApplicationName() override { return name; }
    const juce::String getApplicationVersion() override { return version; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    MainAppWindow* GetWindow() noexcept { return window.get(); }
    static AppClass* GetMini() noexcept;

private:
    bool StartScript();
    NORVELL_STUDIO::StudioUiScript::Answer RunProgramCommand (const std::vector<std::string>& words);

    const Launch launch;
    std::unique_ptr<NLookAndFeel> lookAndFeel;
    std::unique_ptr<MainAppWindow> window;
    std::unique_ptr<NORVELL_STUDIO::StudioUiScript> script;
};

} // namespace NORVELL_MINI
