#include "AppClass.h"

#include "NLookAndFeel.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "controller/VXDMidiInputs.h"
#include "platform/folders/SystemFolders.h"

#include <cstdio>

namespace NORVELL_STUDIO
{
AppClass::AppClass (Launch launcher) : launch (std::move (launcher))
{
    NORVELL_VEXEL::VXDMidiInputs::AddReference();
}

AppClass::~AppClass()
{
    NORVELL_VEXEL::VXDMidiInputs::ReleaseReference();
}

AppClass* AppClass::GetStudio() noexcept
{
    return dynamic_cast<AppClass*> (juce::JUCEApplication::getInstance());
}

void AppClass::initialise (const juce::String&)
{
    const juce::File lock = platform::SystemFolders::GetUserConfigurationFolder()
                                .getChildFile (NORVELL_VEXEL::NorvellFindFolder::makerName)
                                .getChildFile (NORVELL_VEXEL::NorvellFindFolder::productName)
                                .getChildFile (lockFileName);
    instanceLock = std::make_unique<platform::SingleInstanceLock> (lock);
    if (! instanceLock->IsHeld())
    {
        std::printf ("%s is already running\n", name);
        quit();
        return;
    }

    NLookAndFeel::CreateInstance();
    NORVELL_VEXEL::NorvellFindFolder::CreateInstance();
    juce::LookAndFeel::setDefaultLookAndFeel (NLookAndFeel::GetInstance());

    VXDHWSettingComponent::Settings settings;
    settings.quit = [] { juce::JUCEApplication::quit(); };
    window = std::make_unique<MainAppWindow> (*NORVELL_VEXEL::VXDMidiInputs::GetInstance(), std::move (settings));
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
    if (NLookAndFeel::GetInstance() != nullptr)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        NLookAndFeel::DeleteInstance();
    }
    NORVELL_VEXEL::NorvellFindFolder::DeleteInstance();
    instanceLock.reset();
}

bool AppClass::StartScript()
{
    const juce::StringArray arguments = getCommandLineParameterArray();
    juce::File file;
    juce::StringArray lines;
    for (int i = 0; i < arguments.size(); ++i)
    {
        if (arguments[i] == "--script" && i + 1 < arguments.size())
            file = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[++i]);
        else if (arguments[i] == "--at" && i + 1 < arguments.size())
            lines.add (arguments[++i]);
    }
    if (file == juce::File() && lines.isEmpty())
        return true;

    std::vector<platform::UiCommand> commands;
    juce::String error;
    if (! platform::UiScriptRunner::Load (file, lines, commands, error))
    {
        std::fprintf (stderr, "vexel-studio: %s\n", error.toRawUTF8());
        return false;
    }
    platform::UiScriptRunner::Program program;
    program.origin = [this] { return window != nullptr ? window->getScreenPosition() : juce::Point<int>(); };
    program.captureArea = [this] { return window != nullptr ? window->getScreenBounds() : juce::Rectangle<int>(); };
    program.command = [this] (const platform::UiCommand& command) { return RunProgramCommand (command); };
    program.window = [this] () -> void* {
        return window != nullptr && window->getPeer() != nullptr ? window->getPeer()->getNativeHandle() : nullptr;
    };
    script = std::make_unique<platform::UiScriptRunner> (std::move (commands), std::move (program));
    script->Start();
    return true;
}

platform::UiScriptRunner::Answer AppClass::RunProgramCommand (const platform::UiCommand& command)
{
    using Answer = platform::UiScriptRunner::Answer;
    if (command.name == "quit")
    {
        // A script that went wrong says so in the exit status.
        setApplicationReturnValue (script != nullptr && script->GetFailures() > 0 ? 1 : 0);
        quit();
        return Answer::done;
    }
    if (command.name == "wait-connected")
        return window != nullptr && window->GetView().IsConnected() ? Answer::done : Answer::notYet;
    return launch.command != nullptr ? launch.command (command) : Answer::unknown;
}

} // namespace NORVELL_STUDIO
