// The script player's timing and waits against a program of the test's own
// on a clock of the test's own, and its hand and eyes on an X server of the
// test's own, where a plain window stands for the program's and another for
// a box the program shows over it.

#include "platform/uidriver/PngFile.h"
#include "platform/uidriver/UiScriptPlayer.h"

#include "tests/support/PrivateXServer.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

// Last: Xlib's macros would meet the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using platform::UiScriptLine;
using platform::UiScriptPlayer;
using Answer = UiScriptPlayer::Answer;

namespace
{
/** Time that passes only as the player sleeps. */
struct TestClock final : UiScriptPlayer::Clock
{
    int64_t NowMs() override { return now; }
    void SleepMs (int ms) override { now += ms; }
    int64_t now = 1'000'000;
};

std::vector<UiScriptLine> Script (const std::vector<std::string>& texts)
{
    std::vector<UiScriptLine> lines;
    std::string error;
    EXPECT_TRUE (UiScriptLine::ParseAll (texts, lines, error)) << error;
    return lines;
}

/** A program whose commands say when they were first asked; "busy N" is a
    wait that holds for N ms, "gone" a command it does not know. */
struct TestProgram
{
    explicit TestProgram (TestClock& clock) : clock (clock) {}

    UiScriptPlayer::Program Hooks()
    {
        UiScriptPlayer::Program program;
        program.command = [this] (const std::vector<std::string>& words) {
            const int64_t at = clock.now - start;
            if (asked.empty() || asked.back().first != words[0])
                asked.push_back ({ words[0], at });
            if (words[0] == "busy")
            {
                if (busySince < 0)
                    busySince = at;
                if (at - busySince < std::stoi (words[1]))
                    return Answer::notYet;
                busySince = -1;
                return Answer::done;
            }
            if (words[0] == "never")
                return Answer::notYet;
            return words[0] == "gone" ? Answer::unknown : Answer::done;
        };
        program.modal = [this] { return modalUntil > clock.now - start ? std::optional<platform::XWindowId> (0) : std::nullopt; };
        program.turn = [this] { ++turns; };
        return program;
    }

    TestClock& clock;
    int64_t start = clock.now;
    std::vector<std::pair<std::string, int64_t>> asked;
    int64_t busySince = -1;
    int64_t modalUntil = 0;
    int turns = 0;
};
} // namespace

TEST (UiScriptPlayerTest, LinesRunAtTheirTimesAndAWaitMovesTheLaterOnesByItsLength)
{
    TestClock clock;
    TestProgram program (clock);
    UiScriptPlayer player (Script ({ "300 c", "100 a", "200 busy 750", "1000 d", "200 b" }), program.Hooks(), &clock);
    player.Play();
    EXPECT_TRUE (player.IsDone());
    EXPECT_EQ (player.GetFailures(), 0);

    // "busy" began at 200 and held until 950: what was written for 300 and 1000 runs 750 later.
    const std::vector<std::pair<std::string, int64_t>> expected { { "a", 100 }, { "busy", 200 }, { "b", 950 }, { "c", 1050 }, { "d", 1750 } };
    ASSERT_EQ (program.asked.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (program.asked[i].first, expected[i].first);
        EXPECT_NEAR ((double) program.asked[i].second, (double) expected[i].second, UiScriptPlayer::pollMs) << expected[i].first;
    }
}

TEST (UiScriptPlayerTest, WhatFailsIsCountedAndTheScriptGoesOn)
{
    TestClock clock;
    TestProgram program (clock);
    program.modalUntil = 5000;
    UiScriptPlayer player (Script ({ "0 gone", "10 never", "20 wait-idle", "30 wait-idle now", "40 end" }), program.Hooks(), &clock);
    player.Play();
    ASSERT_TRUE (player.IsDone());
    // The unknown command, the wait in vain and the wait with words of its own; the idle wait held.
    EXPECT_EQ (player.GetFailures(), 3);
    ASSERT_FALSE (program.asked.empty());
    EXPECT_EQ (program.asked.back().first, "end");
    EXPECT_GE (program.asked.back().second, UiScriptPlayer::waitTimeoutMs) << "\"never\" was waited for";

    TestClock idleClock;
    TestProgram idle (idleClock);
    idle.modalUntil = 2500;
    UiScriptPlayer waits (Script ({ "0 wait-idle", "0 after" }), idle.Hooks(), &idleClock);
    waits.Play();
    EXPECT_EQ (waits.GetFailures(), 0);
    ASSERT_EQ (idle.asked.size(), 1u);
    EXPECT_NEAR ((double) idle.asked[0].second, 2500.0, UiScriptPlayer::pollMs) << "once nothing was modal";
}

TEST (UiScriptPlayerTest, AScriptStoppedInAWaitEndsAtOnce)
{
    // The real clock: the player's own thread waits for a program that never answers.
    std::atomic<int> asks { 0 };
    std::atomic<bool> after { false };
    UiScriptPlayer::Program program;
    program.command = [&] (const std::vector<std::string>& words) {
        after = after || words[0] == "after";
        ++asks;
        return Answer::notYet;
    };
    UiScriptPlayer player (Script ({ "0 never", "0 after" }), program);
    player.Start();
    while (asks == 0)
        std::this_thread::yield();
    player.Stop();
    EXPECT_FALSE (after) << "the script ended in its wait";
    EXPECT_FALSE (player.IsDone());
    EXPECT_EQ (player.GetFailures(), 0) << "a stop is no failure";
}

namespace
{
/** Plain windows of a client of the test's own: the program's, and a box over part of it. */
class Windows
{
public:
    explicit Windows (const std::string& name) : display (XOpenDisplay (name.c_str()))
    {
        if (display == nullptr)
            return;
        main = Make (100, 100, 300, 200, 0x204060, false);
        // A box with an alpha channel, as a toolkit makes its windows: reading the window under it gives no pixels of it.
        box = Make (150, 150, 100, 80, 0xffe0c020, true);
    }
    ~Windows()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Window Make (int x, int y, int width, int height, unsigned long pixel, bool withAlpha)
    {
        const int screen = DefaultScreen (display);
        XSetWindowAttributes attributes {};
        attributes.background_pixel = pixel;
        attributes.border_pixel = 0;
        attributes.override_redirect = True;
        attributes.event_mask = ButtonPressMask | FocusChangeMask | StructureNotifyMask;
        unsigned long mask = CWBackPixel | CWBorderPixel | CWOverrideRedirect | CWEventMask;
        XVisualInfo alpha {};
        int depth = CopyFromParent;
        Visual* visual = CopyFromParent;
        if (withAlpha && XMatchVisualInfo (display, screen, 32, TrueColor, &alpha))
        {
            depth = 32;
            visual = alpha.visual;
            attributes.colormap = XCreateColormap (display, RootWindow (display, screen), visual, AllocNone);
            mask |= CWColormap;
        }
        const Window window = XCreateWindow (display, RootWindow (display, screen), x, y, (unsigned) width, (unsigned) height, 0, depth,
                                             InputOutput, visual, mask, &attributes);
        XMapRaised (display, window);
        XSync (display, False);
        return window;
    }

    /** The windows a button press was sent to, in order. */
    std::vector<Window> Presses()
    {
        XSync (display, False);
        std::vector<Window> found;
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            if (event.type == ButtonPress)
                found.push_back (event.xbutton.window);
        }
        return found;
    }

    Window Focused()
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus (display, &focus, &revert);
        return focus;
    }

    Display* display;
    Window main = 0, box = 0;
};
} // namespace

TEST (UiScriptPlayerOnAServerTest, TheHandFocusesWhatItPressesAndAScreenshotShowsWhatLiesOverTheWindow)
{
    vexel_test::PrivateXServer server;
    if (! server.IsRunning())
        GTEST_SKIP() << server.GetError();
    setenv ("DISPLAY", server.GetName().c_str(), 1);
    Windows windows (server.GetName());
    ASSERT_NE (windows.display, nullptr);

    const auto folder = vexel_test::FreshTestFolder();
    const std::string shot = (folder / "main.png").string();
    std::map<std::string, Window> focusAt;
    UiScriptPlayer::Program program;
    program.window = [&] { return (platform::XWindowId) windows.main; };
    program.modal = [&] { return std::optional<platform::XWindowId> (windows.box); };
    program.command = [&] (const std::vector<std::string>& words) {
        focusAt[words[0]] = windows.Focused();
        // The program shows its box over the window it was given the focus in.
        if (words[0] == "started")
        {
            XRaiseWindow (windows.display, windows.box);
            XSync (windows.display, False);
        }
        return Answer::done;
    };
    // (100, 100) of the window lies in the box; (20, 20) and (250, 150) do not.
    UiScriptPlayer player (Script ({ "0 started", "10 wait-modal", "20 click 20 20", "30 after-main", "40 click 100 100", "50 after-box",
                                     "60 screenshot " + shot, "70 click 250 150" }),
                           program);
    player.Play();
    EXPECT_EQ (player.GetFailures(), 0);

    EXPECT_EQ (focusAt["started"], windows.main) << "given the focus as it is shown";
    EXPECT_EQ (focusAt["after-main"], windows.main);
    EXPECT_EQ (focusAt["after-box"], windows.box) << "a press focuses the window it lands in";
    EXPECT_EQ (windows.Presses(), (std::vector<Window> { windows.main, windows.box, windows.main }));

    platform::RgbImage picture;
    std::string error;
    ASSERT_TRUE (platform::PngFile::Read (shot, picture, error)) << error;
    EXPECT_EQ (picture.width, 300);
    EXPECT_EQ (picture.height, 200);
    const struct
    {
        int x, y;
        platform::RgbImage::Pixel colour;
    } probes[] = { { 5, 5, { 0x20, 0x40, 0x60 } }, { 50, 50, { 0xe0, 0xc0, 0x20 } }, { 149, 129, { 0xe0, 0xc0, 0x20 } },
                   { 150, 130, { 0x20, 0x40, 0x60 } }, { 299, 199, { 0x20, 0x40, 0x60 } } };
    for (const auto& p : probes)
        EXPECT_EQ (picture.At (p.x, p.y), p.colour) << p.x << " " << p.y;
}
