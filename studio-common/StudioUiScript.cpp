/*
 * Script lines are gathered from the command line, parsed together and given to the UI driver's
 * player, whose questions about the program are answered on the message thread. Each question is
 * posted there while the asking thread waits in short slices, up to a time limit or until the
 * player is stopping. The posted call owns a share of the program's callbacks, so it can run after
 * the script has gone. A timer counts ticks alongside, so that a turn also means the program's
 * timers had a chance to run.
 */
#include "StudioUiScript.h"

#include <cstdio>

#include <chrono>
#include <future>
#include <thread>

namespace NORVELL_STUDIO
{
/** What the player's questions and the message thread share: the questions
    posted may be answered after the script has gone. */
struct StudioUiScript::Shared
{
    Program program;
    // Once this is false, a posted question returns its fallback and does not run its lambda,
    // whose script pointer may be stale by then.
    std::atomic<bool> alive { true };
};

/** Counts the turns of the program's timers: a popup menu looks at the
    mouse on a timer of its own, so the hand holds a button for turns of
    them, not only for time. */
struct StudioUiScript::TimerTurns final : juce::Timer
{
    TimerTurns() { startTimer (tickMs); }
    ~TimerTurns() override { stopTimer(); }
    void timerCallback() override { ++count; }

    static constexpr int tickMs = 10;
    // Atomic because the message thread counts while the player's turn question reads.
    std::atomic<int> count { 0 };
};

bool StudioUiScript::StartFromArguments (const juce::StringArray& arguments, Program program, const char* programName,
                                         std::unique_ptr<StudioUiScript>& script)
{
    juce::String error;
    script = FromArguments (arguments, std::move (program), error);
    // The script is null both for a bad script and for none at all; the error text tells the two
    // apart.
    if (error.isNotEmpty())
    {
        std::fprintf (stderr, "%s: %s\n", programName, error.toRawUTF8());
        return false;
    }
    if (script != nullptr)
        script->Start();
    return true;
}

StudioUiScript::Answer StudioUiScript::CommonCommand (const std::vector<std::string>& words, const StudioUiScript* script, bool connected,
                                                      const std::function<void (int exitStatus)>& quitWith)
{
    // The whole word list must match, so "quit now" is not taken as "quit".
    if (words == std::vector<std::string> { "quit" })
    {
        // A script that went wrong says so in the exit status.
        quitWith (script != nullptr && script->GetFailures() > 0 ? 1 : 0);
        return Answer::done;
    }
    if (words == std::vector<std::string> { "wait-connected" })
        return connected ? Answer::done : Answer::notYet;
    return Answer::unknown;
}

std::unique_ptr<StudioUiScript> StudioUiScript::FromArguments (const juce::StringArray& arguments, Program program, juce::String& error)
{
    std::vector<std::string> texts;
    bool given = false;
    // Stopping one short of the end leaves room for the option's value, which ++i then steps over,
    // so a value is never read as an option itself.
    for (int i = 0; i + 1 < arguments.size(); ++i)
    {
        if (arguments[i] == "--script")
        {
            given = true;
            const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[++i]);
            if (! file.existsAsFile())
            {
                error = "the script " + file.getFullPathName() + " does not exist";
                return nullptr;
            }
            juce::StringArray fileLines;
            fileLines.addLines (file.loadFileAsString());
            for (const auto& line : fileLines)
                texts.push_back (line.toStdString());
        }
        else if (arguments[i] == "--at")
        {
            given = true;
            texts.push_back (arguments[++i].toStdString());
        }
    }
    // This records that an option was seen, not that it gave lines, so an empty script file still
    // goes on to the parser.
    if (! given)
        return nullptr;
    std::vector<platform::UiScriptLine> lines;
    std::string why;
    if (! platform::UiScriptLine::ParseAll (texts, lines, why))
    {
        error = why;
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<StudioUiScript> (new StudioUiScript (std::move (lines), std::move (program)));
}

StudioUiScript::StudioUiScript (std::vector<platform::UiScriptLine> lines, Program program)
    : shared (std::make_shared<Shared>()), timerTurns (std::make_unique<TimerTurns>())
{
    shared->program = std::move (program);
    platform::UiScriptPlayer::Program questions;
    questions.window = [this] {
        return OnMessageThread<platform::XWindowId> (
            [this]() -> platform::XWindowId {
                auto* window = shared->program.window != nullptr ? shared->program.window() : nullptr;
                auto* peer = window != nullptr ? window->getPeer() : nullptr;
                return peer != nullptr ? (platform::XWindowId) reinterpret_cast<uintptr_t> (peer->getNativeHandle()) : 0;
            },
            0);
    };
    questions.modal = [this] {
        // -1: nothing is modal.
        const int64_t top = OnMessageThread<int64_t> (
            [] {
                auto& modals = *juce::ModalComponentManager::getInstance();
                if (modals.getNumModalComponents() == 0)
                    return (int64_t) -1;
                auto* peer = modals.getModalComponent (0)->getPeer();
                return peer != nullptr ? (int64_t) reinterpret_cast<uintptr_t> (peer->getNativeHandle()) : (int64_t) 0;
            },
            -1);
        // Zero still means that something modal is open, only without a native window. The -1
        // becomes an empty optional, also when no answer came in time.
        return top < 0 ? std::optional<platform::XWindowId>() : std::optional<platform::XWindowId> ((platform::XWindowId) top);
    };
    // The words are copied into the posted call, since it may run after this wait has given up and
    // the caller's vector is gone.
    questions.command = [this] (const std::vector<std::string>& words) {
        return OnMessageThread<Answer> (
            [this, words] { return shared->program.command != nullptr ? shared->program.command (words) : Answer::unknown; },
            Answer::unknown);
    };
    // A turn: everything posted before has been handled and the timers have ticked since.
    questions.turn = [this] {
        OnMessageThread<bool> ([] { return true; }, false);
        // Two ticks are awaited because the first may already be due: from a count of 5 the wait
        // ends at 7, with a timer period begun in between.
        const int from = timerTurns->count;
        for (int waitedMs = 0; timerTurns->count < from + 2 && waitedMs < answerTimeoutMs && ! player->IsStopping(); ++waitedMs)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    };
    // The questions use player themselves, so none may be asked before this assignment.
    player = std::make_unique<platform::UiScriptPlayer> (std::move (lines), std::move (questions));
}

StudioUiScript::~StudioUiScript()
{
    // The player's questions waiting for this thread give up once it stops.
    player->Stop();
    // Cleared on the thread that runs the posted calls, so none of them can be halfway through its
    // question while the members are destroyed.
    shared->alive = false;
}

template <typename Result>
Result StudioUiScript::OnMessageThread (std::function<Result()> ask, Result otherwise)
{
    // Shared with the posted call, which may set its value after this function has timed out and
    // returned.
    auto answer = std::make_shared<std::promise<Result>>();
    auto future = answer->get_future();
    juce::MessageManager::callAsync ([state = shared, answer, ask = std::move (ask), otherwise] {
        answer->set_value (state->alive ? ask() : otherwise);
    });
    // In slices, so a script stopped meanwhile is not held up.
    for (int waitedMs = 0; waitedMs < answerTimeoutMs && ! player->IsStopping(); waitedMs += platform::UiScriptPlayer::pollMs)
        if (future.wait_for (std::chrono::milliseconds (platform::UiScriptPlayer::pollMs)) == std::future_status::ready)
            return future.get();
    // Giving up does not withdraw the posted call: while the script lives, a late command still
    // takes effect and only its answer is dropped.
    return otherwise;
}

} // namespace NORVELL_STUDIO
