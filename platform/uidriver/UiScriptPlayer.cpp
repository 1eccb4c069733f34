/*
 * Plays timed lines in two stages: Play first opens a display if the script needs one and waits
 * for the program's window, then walks the lines in order. Each line is held until its time and
 * given to RunLine, whose answer Play turns into a failure or a delay for the lines after it.
 * Waits go through Await, which records in waited that time was lost. Stop may come from another
 * thread, so Rest, RestUntil and Await check the atomic stopping flag between sleeps.
 */
#include "UiScriptPlayer.h"

#include "PngFile.h"
#include "ScreenCapture.h"
#include "XWindowFocus.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace platform
{
struct UiScriptPlayer::RealClock final : Clock
{
    int64_t NowMs() override
    {
        // The steady clock does not jump when the system time is set, so line times and timeouts
        // hold.
        return std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void SleepMs (int ms) override { std::this_thread::sleep_for (std::chrono::milliseconds (ms)); }
};

// clock may refer to *ownClock, so ownClock has to stay declared before it. A clock that is passed
// in is not owned and must outlive the player.
UiScriptPlayer::UiScriptPlayer (std::vector<UiScriptLine> script, Program owner, Clock* givenClock)
    : lines (std::move (script)),
      program (std::move (owner)),
      ownClock (givenClock == nullptr ? std::make_unique<RealClock>() : nullptr),
      clock (givenClock != nullptr ? *givenClock : *ownClock)
{
}

UiScriptPlayer::~UiScriptPlayer()
{
    // The thread uses this object's members, and destroying a std::thread that is still joinable
    // ends the process.
    Stop();
}

void UiScriptPlayer::Start()
{
    // The thread stays joinable after the script has ended, until Stop joins it, so a second Start
    // before that does nothing.
    if (! thread.joinable())
        thread = std::thread ([this] { Play(); });
}

void UiScriptPlayer::Stop()
{
    // Set before the join, which would otherwise last as long as the script. The flag is never
    // cleared, so a Start after Stop runs no line.
    stopping = true;
    if (thread.joinable())
        thread.join();
}

void UiScriptPlayer::Fail (const std::string& why)
{
    ++failures;
    std::fprintf (stderr, "ui: %s\n", why.c_str());
}

void UiScriptPlayer::Rest()
{
    // Eight rests of 10 ms make at least 80 ms, plus whatever the program's turns take.
    for (int i = 0; i < restsPerStep && ! stopping; ++i)
    {
        clock.SleepMs (restMs);
        if (program.turn != nullptr)
            program.turn();
    }
}

bool UiScriptPlayer::RestUntil (int64_t timeMs)
{
    // The sleep is cut to the time left: with 4 ms to go it sleeps 4 ms, not 10. A time already
    // past returns at once.
    for (int64_t now = clock.NowMs(); now < timeMs && ! stopping; now = clock.NowMs())
        clock.SleepMs ((int) std::min<int64_t> (pollMs, timeMs - now));
    return ! stopping;
}

UiScriptPlayer::Answer UiScriptPlayer::Await (const std::function<Answer()>& ask)
{
    const int64_t since = clock.NowMs();
    for (;;)
    {
        // Asked before any sleep, so a condition that already holds leaves waited false and shifts
        // no later line.
        const Answer answer = ask();
        if (answer != Answer::notYet || stopping)
            return answer;
        waited = true;
        if (clock.NowMs() - since >= waitTimeoutMs)
            return Answer::notYet;
        clock.SleepMs (pollMs);
    }
}

void UiScriptPlayer::Play()
{
    // wait-idle is not listed because it only asks program.modal and never the X server.
    bool needsDisplay = program.window != nullptr;
    for (const auto& line : lines)
        needsDisplay = needsDisplay || line.ui.has_value() || line.words[0] == "wait-modal";
    if (needsDisplay)
    {
        std::string error;
        display = UiDisplay::Open (error);
        // A missing display counts as one failure but does not end the script: the program's own
        // commands still run.
        if (display != nullptr)
            driver = std::make_unique<UiDriver> (*display);
        else
            Fail ("no display to act through: " + error);
    }

    // Time 0: the window is there to be clicked, with the focus.
    if (program.window != nullptr && display != nullptr)
    {
        XWindowId window = 0;
        const Answer shown = Await ([&] {
            window = program.window();
            return XWindowFocus::IsShown (display->Get(), window) ? Answer::done : Answer::notYet;
        });
        if (shown == Answer::done)
        {
            XWindowFocus::Focus (display->Get(), window);
            Rest();
        }
        else
            Fail ("the program's window was never shown");
    }

    // Taken after the wait for the window, so a slow start does not use up the script's time.
    const int64_t start = clock.NowMs();
    // For example, a wait written for 1000 ms that ends 3500 ms after the start sets this to 2500,
    // and a line written for 1200 ms then runs at 3700 ms.
    int64_t delayMs = 0; // how much later than written the script runs, after its waits
    for (const auto& line : lines)
    {
        if (! RestUntil (start + line.timeMs + delayMs))
            return;
        std::printf ("ui: %d %s\n", line.timeMs, line.Describe().c_str());
        std::fflush (stdout);
        waited = false;
        const Answer answer = RunLine (line);
        // Checked before the answer is judged, since a stop makes Await return notYet early and
        // that is no wait in vain.
        if (stopping)
            return;
        if (answer == Answer::notYet)
            Fail ("\"" + line.Describe() + "\" waited " + std::to_string (waitTimeoutMs) + " ms in vain");
        else if (answer == Answer::unknown && ! line.ui.has_value())
            Fail ("\"" + line.Describe() + "\" is no command of this program");
        // The rest of the script counts from the end of a wait.
        if (waited)
            delayMs = std::max (delayMs, clock.NowMs() - start - line.timeMs);
    }
    done = true;
}

UiScriptPlayer::Answer UiScriptPlayer::RunLine (const UiScriptLine& line)
{
    if (line.ui.has_value())
    {
        const UiCommand& command = *line.ui;
        const XWindowId window = program.window != nullptr ? program.window() : 0;
        if (driver == nullptr || window == 0)
        {
            Fail ("\"" + line.Describe() + "\": no window to act on");
            // The failure is already counted here. Play adds none for a driver command that
            // answers unknown, so the line counts once.
            return Answer::unknown;
        }
        std::string error;
        if (command.kind == UiCommand::Kind::screenshot)
        {
            // What is on the window's area of the screen once what the hand did before has been drawn:
            // the picture no longer changes (a loaded machine draws late), or the wait is over.
            RgbImage picture, before;
            bool captured = false;
            // The first pass has no earlier picture to compare with, hence rest > 0. A picture
            // that keeps changing takes 25 rests of about 80 ms, some 2 s, and the last one
            // captured is then written.
            for (int rest = 0; rest < stillPictureRests; ++rest)
            {
                display->Sync();
                Rest();
                captured = ScreenCapture::CaptureWindowArea (display->Get(), window, picture, error);
                if (! captured || (rest > 0 && picture.width == before.width && picture.height == before.height && picture.bytes == before.bytes))
                    break;
                before = picture;
            }
            if (captured && PngFile::Write (command.file, picture, error))
                return Answer::done;
            Fail ("\"" + line.Describe() + "\": " + error);
            return Answer::unknown;
        }
        // A press lands in the top-level window under it (a menu, a box), which a window manager would focus.
        if (command.kind == UiCommand::Kind::click || command.kind == UiCommand::Kind::doubleClick || command.kind == UiCommand::Kind::drag)
            XWindowFocus::FocusTopLevelAt (display->Get(), window, command.path.front());
        if (driver->Perform (command, window, [this] { Rest(); }, error))
            return Answer::done;
        Fail ("\"" + line.Describe() + "\": " + error);
        return Answer::unknown;
    }

    const std::string& name = line.words[0];
    if (name == "wait-modal" || name == "wait-idle")
    {
        if (line.words.size() != 1)
            return Answer::unknown;
        const bool forModal = name == "wait-modal";
        return Await ([&] {
            // A program without a modal function counts as having nothing modal: wait-idle is done
            // at once and wait-modal runs into its timeout.
            const auto modal = program.modal != nullptr ? program.modal() : std::optional<XWindowId>();
            if (! forModal)
                return modal.has_value() ? Answer::notYet : Answer::done;
            // Modal, and shown by the server: a popup is clicked only once it is there.
            const bool shown = modal.has_value() && display != nullptr && XWindowFocus::IsShown (display->Get(), *modal);
            return shown ? Answer::done : Answer::notYet;
        });
    }
    if (program.command == nullptr)
        return Answer::unknown;
    // The program may get the same words many times, once per poll while it answers notYet, so its
    // waits must bear being asked again.
    return Await ([&] { return program.command (line.words); });
}

} // namespace platform
