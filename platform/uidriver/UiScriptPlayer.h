#pragma once

#include "UiDriver.h"
#include "UiScriptLine.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform
{
/** Plays a program's UI script as a user at the program would: on a thread
    of its own, each line at its time, the UI driver's commands through the X
    server on the program's window (its points are the window's; a
    screenshot holds the window's area of the screen, with whatever the
    program shows over it, once the picture stands still), every
    other line handed to the program. Each line is printed as it starts
    ("ui: 1200 click 100 200"); what fails is said on stderr and counted.

    Time 0 is when the server shows the program's window, which the player
    then gives the focus, as a window manager would. A line may wait for the
    program: "wait-modal" until a modal component (a menu, a list, a box) is
    up and shown by the server, "wait-idle" until none is, and the program's
    own waits (a command it answers notYet). The later lines' times then
    count from the wait's end, so a slow machine moves the whole script on
    instead of clicking before the program is ready. A wait gives up after
    waitTimeoutMs.

    The hand moves at a hand's pace: after each step of a command (a move,
    a press, a release, a notch) it rests and lets the program's loop turn
    a few times, so a program that looks at the mouse on a timer (a popup
    menu does) sees every press, however loaded the machine. */
class UiScriptPlayer
{
public:
    enum class Answer
    {
        done,
        notYet, // a wait whose condition does not hold yet: asked again
        unknown,
    };

    static constexpr int waitTimeoutMs = 20000;
    /** How often a wait asks again. */
    static constexpr int pollMs = 10;
    /** The hand's pace: after each step it rests this often, for restMs each,
        and each time the program's loop turns. */
    static constexpr int restsPerStep = 8;
    static constexpr int restMs = 10;
    /** A screenshot is taken once two pictures a rest apart are the same,
        after this many rests at most (a picture that keeps moving). */
    static constexpr int stillPictureRests = 25;

    /** Time, for the player and its tests. */
    struct Clock
    {
        virtual ~Clock() = default;
        virtual int64_t NowMs() = 0;
        virtual void SleepMs (int ms) = 0;
    };

    /** The program's side, every function called on the player's thread;
        the program runs on its own thread whatever must run there. */
    struct Program
    {
        /** The program's window; 0 while it has none. Unset: the script
            starts at once and has no window to act on. */
        std::function<XWindowId()> window;
        /** Nothing when nothing is modal, else the top modal component's
            own window (0 when it has none). */
        std::function<std::optional<XWindowId>()> modal;
        /** A command of the program's own, its words as written. */
        std::function<Answer (const std::vector<std::string>&)> command;
        /** Returns once the program's loop has turned. */
        std::function<void()> turn;
    };

    /** Without a clock the player keeps the real time. */
    UiScriptPlayer (std::vector<UiScriptLine> lines, Program program, Clock* clock = nullptr);
    /** Stops the script where it is. */
    ~UiScriptPlayer();

    UiScriptPlayer (const UiScriptPlayer&) = delete;
    UiScriptPlayer& operator= (const UiScriptPlayer&) = delete;

    /** Plays the script on a thread of the player's own. */
    void Start();
    /** Plays the script on the calling thread, to its end or until Stop. */
    void Play();
    /** Stops a script that plays and waits for its thread. */
    void Stop();

    bool IsStopping() const noexcept { return stopping; }
    /** Whether the script has played to its end. */
    bool IsDone() const noexcept { return done; }
    /** Lines that failed: unknown to the program, waits in vain, UI commands that could not be made. */
    int GetFailures() const noexcept { return failures; }

private:
    struct RealClock;

    Answer RunLine (const UiScriptLine& line);
    /** Asks `ask` until it answers something other than notYet, or the wait's time is out. */
    Answer Await (const std::function<Answer()>& ask);
    /** Rests until the script's clock reaches `timeMs` (false when stopped). */
    bool RestUntil (int64_t timeMs);
    void Rest();
    void Fail (const std::string& why);

    std::vector<UiScriptLine> lines;
    Program program;
    std::unique_ptr<Clock> ownClock;
    Clock& clock;
    std::unique_ptr<UiDisplay> display;
    std::unique_ptr<UiDriver> driver;
    std::thread thread;
    std::atomic<bool> stopping { false }, done { false };
    std::atomic<int> failures { 0 };
    /** Whether the line that runs has waited for the program. */
    bool waited = false;
};

} // namespace platform
