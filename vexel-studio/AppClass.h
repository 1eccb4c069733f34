#pragma once

#include "MainAppWindow.h"

#include "platform/folders/SingleInstanceLock.h"
#include "studio-common/StudioUiScript.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_STUDIO
{
/** The configuration program: its look and feel, the folder finder and its
    window, created in that order and deleted in the reverse. It runs once
    per user (a second start ends at once). For its whole life it holds a
    reference on the process's MIDI input hub.

    Hidden from ordinary use, "--script FILE" and "--at 'TIME COMMAND'" play
    a UI script (platform/uidriver's player) once the window shows, which is how its
    end-to-end tests and anyone trying it drive it through the X server; the
    script's own commands are "quit", "wait-connected" (until the controller
    is connected) and those the launcher adds. */
class AppClass : public juce::JUCEApplication
{
public:
    static constexpr const char* name = "Vexel Controller Studio";
    static constexpr const char* version = "1.0";
    static constexpr const char* lockFileName = "vexel-studio.lock";

    /** What a launcher adds: script commands of its own (a test's simulated controller). */
    struct Launch
    {
        std::function<StudioUiScript::Answer (const std::vector<std::string>& words)> command;
    };

    explicit AppClass (Launch launch = {});
    ~AppClass() override;

    const juce::String getApplicationName() override { return name; }
    const juce::String getApplicationVersion() override { return version; }
    /** The toolkit's own guard uses one lock file for every user: this program keeps its own per user. */
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    MainAppWindow* GetWindow() noexcept { return window.get(); }
    static AppClass* GetStudio() noexcept;

private:
    bool StartScript();
    StudioUiScript::Answer RunProgramCommand (const std::vector<std::string>& words);

    const Launch launch;
    std::unique_ptr<platform::SingleInstanceLock> instanceLock;
    std::unique_ptr<MainAppWindow> window;
    std::unique_ptr<StudioUiScript> script;
};

} // namespace NORVELL_STUDIO
