/*
 * Plays a script from a timer without blocking the message thread. Each tick, timerCallback first
 * waits for the window, then works off the queued hand steps, and only with that queue empty runs
 * the next command that is due. Run queues clicks and drags as steps through Then, while wheel,
 * key, screenshot and program commands act inside the call. A notYet answer leaves next where it
 * is, so the same command is asked again on the following tick.
 */
#include "UiScriptRunner.h"

#include "platform/folders/AtomicFileWriter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdio>

namespace platform
{
UiScriptRunner::UiScriptRunner (std::vector<UiCommand> script, Program owner) : commands (std::move (script)), program (std::move (owner))
{
}

UiScriptRunner::~UiScriptRunner()
{
    // Stopped before the members go, because the callback uses them.
    stopTimer();
}

bool UiScriptRunner::Load (const juce::File& file, const juce::StringArray& extraLines, std::vector<UiCommand>& commands,
                           juce::String& error)
{
    juce::StringArray lines;
    // A default-constructed File stands for no script file, which leaves just the extra lines.
    if (file != juce::File())
    {
        if (! file.existsAsFile())
        {
            error = "the script " + file.getFullPathName() + " does not exist";
            return false;
        }
        lines.addLines (file.loadFileAsString());
    }
    // Appended after the file's lines, so with the stable sort below a file line runs before an
    // extra line of the same time.
    lines.addArray (extraLines);
    commands.clear();
    for (const auto& line : lines)
    {
        // The error text decides failure, not the empty optional: no command and no error means a
        // line to skip.
        const auto command = UiCommand::Parse (line, error);
        if (error.isNotEmpty())
            return false;
        if (command.has_value())
            commands.push_back (*command);
    }
    std::stable_sort (commands.begin(), commands.end(), [] (const UiCommand& a, const UiCommand& b) { return a.timeMs < b.timeMs; });
    return true;
}

void UiScriptRunner::Start()
{
    started = false;
    startMs = juce::Time::getMillisecondCounter(); // from now on it waits for the window
    next = 0;
    startTimer (tickMs);
}

void UiScriptRunner::timerCallback()
{
    // The counter wraps at 32 bits, and unsigned subtraction stays right across that: from
    // 4294967290 to 4 gives 10 ms.
    const juce::uint32 now = juce::Time::getMillisecondCounter();
    if (! started)
    {
        // Time 0 is when the window is there to be clicked and has the focus.
        if (program.window != nullptr && (int) (now - startMs) < waitTimeoutMs)
        {
            void* window = program.window();
            if (! input.IsShown (window))
                return;
            if (! juce::Process::isForegroundProcess())
            {
                // Asked again on each tick until the process is in front. Once waitTimeoutMs has
                // passed, the script starts regardless.
                input.Focus (window);
                return;
            }
        }
        started = true;
        startMs = now;
    }
    // The hand's steps that are due, one a tick, so the program sees each.
    if (nextStep < steps.size())
    {
        ++ticksSinceStep;
        // Both limits must be met. On a busy machine the time can pass within very few ticks, and
        // the program would then have had no turn in which to see the last step.
        if ((int) (now - lastStepMs) >= steps[nextStep].afterMs && ticksSinceStep >= steps[nextStep].afterTicks)
        {
            steps[nextStep++].action();
            // Read afresh, so time spent inside the action does not shorten the pause after it.
            lastStepMs = juce::Time::getMillisecondCounter();
            ticksSinceStep = 0;
        }
        if (nextStep < steps.size())
            return;
        // Emptied so that the next Then sees a new sequence and restarts its time and tick counts.
        steps.clear();
        nextStep = 0;
    }
    const auto elapsed = (int) (now - startMs);
    // One command a tick: each gets the program's answer to the one before.
    if (next < commands.size() && commands[next].timeMs + delayMs <= elapsed)
    {
        const UiCommand& command = commands[next];
        // Zero means this is the first attempt, so a waiting command is printed once and not on
        // every tick.
        if (waitingSinceMs == 0)
        {
            std::printf ("ui: %d %s\n", command.timeMs, command.Describe().toRawUTF8());
            std::fflush (stdout);
        }
        const Answer answer = Run (command);
        if (answer == Answer::notYet)
        {
            if (waitingSinceMs == 0)
                waitingSinceMs = now;
            if ((int) (now - waitingSinceMs) < waitTimeoutMs)
                return;
            std::fprintf (stderr, "ui: \"%s\" waited %d ms in vain\n", command.Describe().toRawUTF8(), waitTimeoutMs);
        }
        // A wait that timed out comes here still holding notYet, so it counts as a failure too,
        // and the script moves on.
        if (answer != Answer::done)
            ++failures;
        // The rest of the script counts from the end of a wait.
        if (waitingSinceMs != 0)
            delayMs = juce::jmax (delayMs, elapsed - command.timeMs);
        waitingSinceMs = 0;
        ++next;
    }
    // IsDone also looks at the steps, so the timer keeps running until a final click or drag has
    // been carried out.
    if (IsDone())
        stopTimer();
}

void UiScriptRunner::Then (int afterMs, std::function<void()> action, int afterTicks)
{
    // The first step's pause counts from now, not from the last step of an earlier command.
    if (steps.empty())
    {
        lastStepMs = juce::Time::getMillisecondCounter();
        ticksSinceStep = 0;
    }
    steps.push_back ({ juce::jmax (0, afterMs), juce::jmax (0, afterTicks), std::move (action) });
}

juce::Point<int> UiScriptRunner::OnScreen (juce::Point<int> point) const
{
    return point + (program.origin != nullptr ? program.origin() : juce::Point<int>());
}

UiScriptRunner::Answer UiScriptRunner::Run (const UiCommand& command)
{
    using Kind = UiCommand::Kind;
    const auto answer = [] (bool ok) { return ok ? Answer::done : Answer::unknown; };
    switch (command.kind)
    {
        case Kind::click:
        case Kind::doubleClick:
        {
            // The screen position is fixed when the steps are queued; a window that moves during
            // the click does not shift it.
            const auto at = OnScreen (command.points.front());
            Then (0, [this, at] { input.MoveTo (at); });
            // At the earliest, a double click moves at 0 ms, presses at 60, releases at 180,
            // presses again at 240 and releases at 360.
            for (int i = 0; i < (command.kind == Kind::click ? 1 : 2); ++i)
            {
                Then (i == 0 ? settleMs : doubleClickGapMs, [this] { input.Press (1); }, buttonTicks);
                Then (holdMs, [this] { input.Release (1); }, buttonTicks);
            }
            // Says only whether the input is valid. The steps have not run yet, so done here does
            // not mean clicked.
            return answer (input.IsValid());
        }
        case Kind::drag:
        {
            Then (0, [this, at = OnScreen (command.points.front())] { input.MoveTo (at); });
            Then (settleMs, [this] { input.Press (1); }, buttonTicks);
            for (size_t i = 1; i < command.points.size(); ++i)
            {
                const auto from = OnScreen (command.points[i - 1]), to = OnScreen (command.points[i]);
                // Multiplying before dividing makes the last step land exactly on the point: from
                // x 0 to 100 the moves go to 12, 25, 37 and so on up to 100. Only the drag's very
                // first move waits holdMs, so that the press is seen before the pointer leaves.
                for (int step = 1; step <= dragSteps; ++step)
                    Then (step == 1 && i == 1 ? holdMs : tickMs, [this, at = from + (to - from) * step / dragSteps] { input.MoveTo (at); });
            }
            Then (holdMs, [this] { input.Release (1); }, buttonTicks);
            return answer (input.IsValid());
        }
        case Kind::wheel:
        {
            input.MoveTo (OnScreen (command.points.front()));
            // X reports wheel notches as buttons, 4 for up and 5 for down. A count of -3 sends
            // three presses and releases of button 5, all within this call.
            const int button = command.wheelSteps > 0 ? 4 : 5;
            for (int i = 0; i < std::abs (command.wheelSteps); ++i)
            {
                input.Press (button);
                input.Release (button);
            }
            return answer (input.IsValid());
        }
        case Kind::key:
            if (input.Key (command.keyName, command.shift, command.ctrl, command.alt))
                return Answer::done;
            std::fprintf (stderr, "ui: no key \"%s\"\n", command.keyName.toRawUTF8());
            return Answer::unknown;
        case Kind::screenshot: return answer (Screenshot (command.argument));
        case Kind::program:
        {
            // The toolkit's own states every program can wait for.
            if (command.name == "wait-modal" || command.name == "wait-idle")
            {
                // Modal, and shown by the X server: a popup is clicked only once it is there.
                auto& modals = *juce::ModalComponentManager::getInstance();
                const auto* top = modals.getNumModalComponents() > 0 ? modals.getModalComponent (0) : nullptr;
                const bool modal = top != nullptr && top->getPeer() != nullptr && input.IsShown (top->getPeer()->getNativeHandle());
                if (command.name == "wait-modal")
                    return modal ? Answer::done : Answer::notYet;
                // Uses the plain count instead of modal, so a component that is modal but not yet
                // shown still keeps wait-idle waiting.
                return modals.getNumModalComponents() == 0 ? Answer::done : Answer::notYet;
            }
            const Answer said = program.command != nullptr ? program.command (command) : Answer::unknown;
            if (said == Answer::unknown)
                std::fprintf (stderr, "ui: \"%s\" is no command of this program\n", command.name.toRawUTF8());
            return said;
        }
    }
    return Answer::unknown;
}

bool UiScriptRunner::Screenshot (const juce::String& path)
{
    input.Sync();
    const juce::Rectangle<int> area = program.captureArea != nullptr ? program.captureArea() : juce::Rectangle<int>();
    const juce::Image picture = input.Capture (area);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat format;
    // A relative path is taken from the working directory; an absolute one is used as it is.
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    // The PNG is encoded in memory first, so a failed capture or encoding leaves an existing file
    // untouched.
    if (picture.isValid() && format.writeImageToStream (picture, png)
        && AtomicFileWriter::Replace (file, png.getData(), png.getDataSize()))
        return true;
    std::fprintf (stderr, "ui: the screenshot %s could not be taken\n", file.getFullPathName().toRawUTF8());
    return false;
}

} // namespace platform
