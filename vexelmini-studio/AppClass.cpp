#include "AppClass.h"

#include <cstdio>

namespace NORVELL_MINI
{
AppClass::AppClass (Launch launcher) : launch (std::move (launcher)) {}

AppClass::~AppClass() = default;

AppClass* AppClass::GetMini() noexcept
{
    return dynamic_cast<AppClass*> (juce::JUCEApplication::getInstance());
}

void AppClass::initialise (const juce::String&)
{
    lookAndFeel = std::make_unique<NLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    window = std::make_unique<MainAppWindow>();
    window->centreWithSize (MainAppWindow::windowWidth, MainAppWindow::windowHeight);
    window->setVisible (true);
    if (! StartScript())
    {
        setApplicationReturnValue (2);
        quit();
    }
}

void AppClass::shutdown()
{
    script.reset();
    window.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    lookAndFeel.reset();
}

bool AppClass::StartScript()
{
    NORVELL_STUDIO::StudioUiScript::Program program;
    program.window = [this]() -> juce::Component* { return window.get(); };
    program.command = [this] (const std::vector<std::string>& words) { return RunProgramCommand (words); };
    juce::String error;
    script = NORVELL_STUDIO::StudioUiScript::FromArguments (getCommandLineParameterArray(), std::move (program), error);
    if (error.isNotEmpty())
    {
        std::fprintf (stderr, "vexelmini-studio: %s\n", error.toRawUTF8());
        return false;
    }
    if (script != nullptr)
        script->Start();
    return true;
}

NORVELL_STUDIO::StudioUiScript::Answer AppClass::RunProgramCommand (const std::vector<std::string>& words)
{
    using Answer = NORVELL_STUDIO::StudioUiScript::Answer;
    if (words == std::vector<std::string> { "quit" })
    {
        setApplicationReturnValue (script != nullptr && script->GetFailures() > 0 ? 1 : 0);
        quit();
        return Answer::done;
    }
    if (words == std::vector<std::string> { "wait-connected" })
        return window != nullptr && window->GetContent().IsConnected() ? Answer::done : Answer::notYet;
    return launch.command != nullptr ? launch.command (words) : Answer::unknown;
}

} // namespace NORVELL_MINI
