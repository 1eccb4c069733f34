/*
 * Runs the studio program from start to end: initialise() takes the per-user lock, builds the
 * shared objects and the window, then starts the script player, and shutdown() takes them down.
 * Giving up at the lock is a normal path, so shutdown() must also cope with a program that has no
 * window or look and feel. The script reaches the program through callbacks that read the window
 * and the script afresh at each call.
 */
#include "AppClass.h"

#include "NLookAndFeel.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "controller/VXDMidiInputs.h"
#include "platform/folders/SystemFolders.h"


namespace NORVELL_STUDIO
{
AppClass::AppClass (Launch launcher) : launch (std::move (launcher))
{
    // Taken this early because initialise() dereferences the hub's GetInstance(); the destructor
    // gives the reference back.
    NORVELL_VEXEL::VXDMidiInputs::AddReference();
}

AppClass::~AppClass()
{
    NORVELL_VEXEL::VXDMidiInputs::ReleaseReference();
}

// Null when no application exists or the running one is of another class.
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

    // Created after the lock check, so a second start leaves these singletons unmade.
    NLookAndFeel::CreateInstance();
    NORVELL_VEXEL::NorvellFindFolder::CreateInstance();
    juce::LookAndFeel::setDefaultLookAndFeel (NLookAndFeel::GetInstance());

    VXDHWSettingComponent::Settings settings;
    settings.quit = [] { juce::JUCEApplication::quit(); };
    window = std::make_unique<MainAppWindow> (*NORVELL_VEXEL::VXDMidiInputs::GetInstance(), std::move (settings));
    window->centreWithSize (MainAppWindow::windowWidth, MainAppWindow::windowHeight);
    window->setVisible (true);

    // Needs the window, which the script's commands work on. A refusal ends the program with exit
    // status 2.
    if (! StartScript())
    {
        setApplicationReturnValue (2);
        quit();
    }
}

void AppClass::shutdown()
{
    // The script goes before the window it drives, and the window before the look and feel it
    // draws with.
    script.reset();
    window.reset();
    if (NLookAndFeel::GetInstance() != nullptr)
    {
        // JUCE does not own the default look and feel, so it is taken out of use before it is
        // deleted.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        NLookAndFeel::DeleteInstance();
    }
    NORVELL_VEXEL::NorvellFindFolder::DeleteInstance();
    instanceLock.reset();
}

bool AppClass::StartScript()
{
    StudioUiScript::Program program;
    program.window = [this]() -> juce::Component* { return window.get(); };
    program.command = [this] (const std::vector<std::string>& words) { return RunProgramCommand (words); };
    return StudioUiScript::StartFromArguments (getCommandLineParameterArray(), std::move (program), "vexel-studio", script);
}

StudioUiScript::Answer AppClass::RunProgramCommand (const std::vector<std::string>& words)
{
    // The launcher is asked only about words that the shared commands answer with unknown, so it
    // cannot replace one of those.
    const auto answer = StudioUiScript::CommonCommand (words, script.get(), window != nullptr && window->GetView().IsConnected(),
                                                       [this] (int status) { setApplicationReturnValue (status); quit(); });
    if (answer != StudioUiScript::Answer::unknown)
        return answer;
    return launch.command != nullptr ? launch.command (words) : StudioUiScript::Answer::unknown;
}

} // namespace NORVELL_STUDIO
