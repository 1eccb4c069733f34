#pragma once

#include "UiCommand.h"
#include "XServerInput.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

namespace platform
{
/** Plays a UI script on the message thread: each command at its time after
    Start, the hands' commands through the X server, screenshots read back
    from it, every other command handed to the program. Each command is
    printed as it runs ("ui: 1200 click 100 200"). The program tells where its
    window lies, so a script's coordinates are the window's own.

    A command may also wait for the program: "wait-modal" until a modal
    component (a menu, a list's popup, a box) is up and shown by the X
    server, "wait-idle" until none is, and the program's own waits. The script's later times then count from
    when the wait ended, so a slow machine moves the whole script on instead
    of clicking before the program is ready. A wait gives up after 20 s.

    The hands move at a hand's pace: a button is held for a moment before it
    is let go and a drag moves in steps, one timer tick apart, so a program
    that watches the mouse on a timer (a popup menu does) sees every press. A
    command waits until the one before has finished. */
class UiScriptRunner final : private juce::Timer
{
public:
    static constexpr int tickMs = 10;
    /** Pointer moves between two points of a drag. */
    static constexpr int dragSteps = 8;
    /** How long a button is held down, and the pause between the two clicks of a double click. */
    static constexpr int holdMs = 120;
    static constexpr int doubleClickGapMs = 60;
    /** A hand comes to rest on a point before it presses there. */
    static constexpr int settleMs = 60;
    /** Turns of the program's loop a press and a release each wait at least. */
    static constexpr int buttonTicks = 6;

    /** What the program says to one of its commands. */
    enum class Answer
    {
        done,
        notYet, // a wait whose condition does not hold yet: asked again next tick
        unknown,
    };

    static constexpr int waitTimeoutMs = 20000;

    struct Program
    {
        /** The screen position of the window's top-left corner (coordinate 0, 0). */
        std::function<juce::Point<int>()> origin;
        /** The screen area a screenshot covers. */
        std::function<juce::Rectangle<int>()> captureArea;
        /** A command of the program's own. */
        std::function<Answer (const UiCommand&)> command;
        /** The native handle of the program's window: the script's clock starts
            once the X server shows it (a loaded machine maps it late) and, given
            the focus as a window manager would, the program is the foreground one. */
        std::function<void*()> window;
    };

    UiScriptRunner (std::vector<UiCommand> commands, Program program);
    ~UiScriptRunner() override;

    /** Reads a script file's lines and then the extra lines (--at), in time
        order (stable for equal times); false, with the reason in `error`,
        when a line cannot be read. */
    static bool Load (const juce::File& file, const juce::StringArray& extraLines, std::vector<UiCommand>& commands,
                      juce::String& error);

    void Start();
    bool IsDone() const noexcept { return next >= commands.size() && nextStep >= steps.size(); }
    /** Commands that failed: unknown to the program, a key X lacks, a screenshot not written. */
    int GetFailures() const noexcept { return failures; }

    /** Runs one command: the program's and a screenshot at once, the hands'
        as steps over the next ticks; a wait whose condition does not hold yet
        answers notYet. */
    Answer Run (const UiCommand& command);

private:
    struct Step
    {
        /** After the step before has run: each pause is kept even when the
            machine is slow, in time and in turns of the program's loop, so
            a program that looks at the mouse on a timer has seen the step. */
        int afterMs;
        int afterTicks;
        std::function<void()> action;
    };

    void timerCallback() override;
    /** Adds a hand's step `afterMs` and at least `afterTicks` ticks after the step before. */
    void Then (int afterMs, std::function<void()> action, int afterTicks = 1);
    juce::Point<int> OnScreen (juce::Point<int> point) const;
    bool Screenshot (const juce::String& file);

    std::vector<UiCommand> commands;
    std::vector<Step> steps;
    size_t nextStep = 0;
    juce::uint32 lastStepMs = 0;
    int ticksSinceStep = 0;
    Program program;
    XServerInput input;
    size_t next = 0;
    juce::uint32 startMs = 0;
    bool started = false;
    /** How much later than written the script runs, after its waits. */
    int delayMs = 0;
    /** When the command waited on first asked; 0 while none waits. */
    juce::uint32 waitingSinceMs = 0;
    int failures = 0;
};

} // namespace platform
