/*
 * Runs the application's life: it creates the look and feel and the window, starts a script from
 * the command line arguments and takes everything down in reverse. Script commands go to the
 * common set first, then to the launcher's own handler.
 */
#include "AppClass.h"


namespace NORVELL_MINI
{
AppClass::AppClass (Launch launcher) : launch (std::move (launcher)) {}

AppClass::~AppClass() = default;

AppClass* AppClass::GetMini() noexcept
{
    // Gives null when there is no application instance or it is of another class.
    return dynamic_cast<AppClass*> (juce::JUCEApplication::getInstance());
}

void AppClass::initialise (const juce::String&)
{
    lookAndFeel = std::make_unique<NLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    window = std::make_unique<MainAppWindow>();
    window->centreWithSize (MainAppWindow::windowWidth, MainAppWindow::windowHeight);
    window->setVisible (true);
    // A script that fails to start ends the program with exit status 2.
    if (! StartScript())
    {
        setApplicationReturnValue (2);
        quit();
    }
}

void AppClass::shutdown()
{
    // The script goes before the window it works on, and the default look and feel is unset before
    // its object is freed.
    script.reset();
    window.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    lookAndFeel.reset();
}

bool AppClass::StartScript()
{
    NORVELL_STUDIO::StudioUiScript::Program program;
    // The window is read at each call, so after shutdown has reset it the script would get null.
    program.window = [this]() -> juce::Component* { return window.get(); };
    program.command = [this] (const std::vector<std::string>& words) { return RunProgramCommand (words); };
    return NORVELL_STUDIO::StudioUiScript::StartFromArguments (getCommandLineParameterArray(), std::move (program), "vexelmini-studio", script);
}

NORVELL_STUDIO::StudioUiScript::Answer AppClass::RunProgramCommand (const std::vector<std::string>& words)
{
    using Script = NORVELL_STUDIO::StudioUiScript;
    const auto answer = Script::CommonCommand (words, script.get(), window != nullptr && window->GetContent().IsConnected(),
                                               [this] (int status) { setApplicationReturnValue (status); quit(); });
    if (answer != Script::Answer::unknown)
        return answer;
    // The launcher's handler is optional; without one the command stays unknown.
    return launch.command != nullptr ? launch.command (words) : Script::Answer::unknown;
}

} // namespace NORVELL_MINI
