#pragma once

#include "platform/uidriver/UiScriptPlayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_STUDIO
{
/** The program's hidden UI script ("--script FILE", "--at 'TIME COMMAND'"):
    read from the command line and played by the UI driver's player on its
    own thread, which asks the program on the message thread for its window,
    its modal state and its own commands. */
class StudioUiScript
{
public:
    using Answer = platform::UiScriptPlayer::Answer;
    /** How long the player waits for the message thread to answer one question. */
    static constexpr int answerTimeoutMs = 5000;

    /** The program's side, called on the message thread. */
    struct Program
    {
        std::function<juce::Component*()> window;
        std::function<Answer (const std::vector<std::string>& words)> command;
    };

    /** The script the arguments give; none (and no error) when they give
        none; none with the reason when a line cannot be read. */
    static std::unique_ptr<StudioUiScript> FromArguments (const juce::StringArray& arguments, Program program, juce::String& error);
    /** The script the arguments give, started (none when they give none);
        false, with the reason printed after `programName`, when a line cannot
        be read. */
    static bool StartFromArguments (const juce::StringArray& arguments, Program program, const char* programName,
                                    std::unique_ptr<StudioUiScript>& script);
    /** The commands every program's script has: "quit", which ends the
        program through `quitWith` with an exit status that says whether a
        line failed, and "wait-connected"; unknown for any other. */
    static Answer CommonCommand (const std::vector<std::string>& words, const StudioUiScript* script, bool connected,
                                 const std::function<void (int exitStatus)>& quitWith);

    /** Made and stopped on the message thread, before the window goes. */
    ~StudioUiScript();

    void Start() { player->Start(); }
    int GetFailures() const noexcept { return player->GetFailures(); }

private:
    struct Shared;
    struct TimerTurns;

    StudioUiScript (std::vector<platform::UiScriptLine> lines, Program program);
    /** Runs `ask` on the message thread and waits for its answer; `otherwise` when it comes too late. */
    template <typename Result>
    Result OnMessageThread (std::function<Result()> ask, Result otherwise);

    std::shared_ptr<Shared> shared;
    std::unique_ptr<TimerTurns> timerTurns;
    std::unique_ptr<platform::UiScriptPlayer> player;
};

} // namespace NORVELL_STUDIO
