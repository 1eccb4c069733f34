// vexel-host --gui end to end: the plug-in's editor (the test editor of real
// widgets, on the plug-in's own processor) in the host's window on an X
// server of the test's own, driven by the script's UI commands through the X
// server as a user's hand drives it, its pictures read back from the server.

#include "EditorWindowFixture.h"

#include "platform/rtas/PlugInHostInterface.h"
#include "platform/uidriver/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// Last: Xlib's macros (None, Status, Bool, ...) would meet the headers above.
#include <X11/Xlib.h>

extern char** environ;

namespace
{
using platform::PngFile;
using platform::RgbImage;
using vexel_test::Field;
using vexel_test::HostRun;
using vexel_test::Quote;

/** Where the test editor has what (TestWidgetEditor's layout). */
constexpr int knobCentreX = 72, knobCentreY = 172;
/** The knob's arc (the toolkit's rotary drawing: 18 pixels out, from 1.2 pi to 2.8 pi) at a value. */
struct ArcProbe
{
    double value;
    int x, y;
};
// Away from the thumb, which sits on the arc at the value.
constexpr ArcProbe arcAt[] = { { 0.15, 54, 175 }, { 0.25, 55, 166 }, { 0.7, 87, 162 }, { 0.9, 88, 180 } };
const RgbImage::Pixel knobFill { 230, 20, 20 }, knobOutline { 90, 90, 90 };

/** The pattern button of value p: the middle of its upper left part, which no drag picture dropped on its lower right covers. */
constexpr int PatternX (int p) { return 20 + 34 * p + 8; }
constexpr int patternY = 28;
/** A drag of pattern `from` onto `to`, picked up near its top left and dropped on the target's lower right. */
std::string PatternDrag (int from, int to, int offsetX = 0)
{
    return "drag " + std::to_string (20 + 34 * from + 3) + " 23 " + std::to_string (offsetX + 20 + 34 * to + 27) + " 47";
}
// The eight pictures of the test's buttons (tests/support/TestPictures.h): normal and "on".
const RgbImage::Pixel patternNormal { 10, 20, 30 }, patternHover { 40, 50, 60 }, patternLit { 200, 20, 20 };

constexpr int shuffleControl = 4; // control 2 + parameter 2, the shuffle amount the knob is on
constexpr int editorWidth = 480, editorHeight = 320;

/** A host control value as a parameter value. */
double ParameterOf (const std::string& controlValue)
{
    return ((double) std::stoll (controlValue) + 2147483648.0) / 4294967296.0;
}

class VexelHostGuiTest : public vexel_test::EditorWindowFixture
{
protected:
    std::string Command (const std::vector<std::string>& args, const std::string& plugIn = VEXEL_EDITOR_TEST_PLUGIN_PATH)
    {
        std::string command = "env DISPLAY=" + server.GetName() + " VEXEL_DATA_DIR=" + Quote ((folder / "data").string())
                            + " VEXEL_CONFIG_DIR=" + Quote ((folder / "config").string()) + " " + Quote (VEXEL_HOST_PATH) + " --gui";
        for (const auto& arg : args)
            command += " " + Quote (arg);
        return command + " " + Quote (plugIn);
    }

    /** vexel-host --gui on the test editor's plug-in, a script line per `at`. */
    HostRun Gui (std::vector<std::string> args, const std::vector<std::string>& at)
    {
        vexel_test::AppendScript (args, at);
        return RunInFolder (Command (args));
    }

    /** The values of control `index` that the `controls` commands printed, in order. */
    static std::vector<double> ControlValues (const HostRun& run, int index)
    {
        std::vector<double> values;
        for (const auto& line : run.Lines ("control slot=1 index=" + std::to_string (index) + " "))
            values.push_back (ParameterOf (Field (line, "value")));
        return values;
    }

};
} // namespace

TEST_F (VexelHostGuiTest, AKnobDraggedUpAHundredPixelsMovesItsParameterByTheDragLaw)
{
    // 250 pixels for the whole range: down 100 reaches the range's end from the
    // start project's shuffle, up 100 adds 0.4, down 50 takes 0.2 away.
    const struct
    {
        const char* drag;
        double value;
    } drags[] = {
        { "drag 72 172 72 272", 0.0 },
        { "drag 72 172 72 72", 0.4 },
        { "drag 72 172 72 222", 0.2 },
    };
    std::vector<std::string> at = { "0.5s controls", "0.5s screenshot before.png" };
    double time = 1.0;
    for (const auto& d : drags)
    {
        at.push_back (std::to_string (time) + "s " + d.drag);
        at.push_back (std::to_string (time + 0.4) + "s controls");
        if (&d == &drags[1])
            at.push_back (std::to_string (time + 0.4) + "s screenshot after.png");
        time += 0.8;
    }
    const auto run = Gui ({ "--seconds", std::to_string (time), "--save-state", "knob.state", "--output-dir", "out", "--levels" }, at);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_FALSE (run.Line ("levels slot=1").empty()) << "what the run played is written as offline";

    const auto values = ControlValues (run, shuffleControl);
    ASSERT_EQ (values.size(), 1 + std::size (drags));
    EXPECT_LT (values[0], 0.4) << "the first drag reaches the range's end";
    for (size_t i = 0; i < std::size (drags); ++i)
        EXPECT_NEAR (values[i + 1], drags[i].value, 0.0005) << drags[i].drag;

    // The writes reach the host as they are made: the knob follows the pointer a few pixels at a time.
    const auto moves = run.Lines ("host-control slot=1 index=4 ");
    EXPECT_GT (moves.size(), 20u);
    EXPECT_NE (std::find (moves.begin(), moves.end(), "host-control slot=1 index=4 value=-429496704 parameter=0.4"), moves.end());

    // The state the run saved holds the knob's last value.
    const auto loaded = RunInFolder ("env " + vexel_test::PrivateDataEnvironment (folder) + " " + Quote (VEXEL_HOST_PATH)
                                     + " --blocks 3 --load-state knob.state --at '1 controls' " + Quote (VEXEL_EDITOR_TEST_PLUGIN_PATH));
    ASSERT_EQ (loaded.exitCode, 0) << loaded.err;
    ASSERT_EQ (ControlValues (loaded, shuffleControl).size(), 1u);
    EXPECT_NEAR (ControlValues (loaded, shuffleControl)[0], 0.2, 0.0005);

    // What the window showed: the arc lit up to the knob's value, not beyond.
    const auto before = Picture ("before.png"), after = Picture ("after.png");
    ASSERT_EQ (after.width, editorWidth);
    ASSERT_EQ (after.height, editorHeight);
    for (const auto& probe : arcAt)
    {
        EXPECT_EQ (before.At (probe.x, probe.y), probe.value < values[0] ? knobFill : knobOutline) << probe.value;
        EXPECT_EQ (after.At (probe.x, probe.y), probe.value < 0.4 ? knobFill : knobOutline) << probe.value;
    }
}

TEST_F (VexelHostGuiTest, PatternThreeDroppedOnFiveCopiesAndWithCtrlSwaps)
{
    const auto run = Gui ({ "--seconds", "3" }, { "0.5s " + PatternDrag (3, 5), "0.5s screenshot copied.png", "1.5s screenshot later.png",
                                                   "2s " + PatternDrag (3, 5) + " ctrl" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.Lines ("test-editor gui-message"),
               (std::vector<std::string> { "test-editor gui-message type=17 values=2,0,3,5", "test-editor gui-message type=17 values=3,0,3,5" }));

    // The target flashes for half a second on the drop; the source stays as it was.
    const auto copied = Picture ("copied.png"), later = Picture ("later.png");
    EXPECT_EQ (copied.At (PatternX (5), patternY), patternLit);
    EXPECT_EQ (copied.At (PatternX (3), patternY), patternNormal);
    EXPECT_EQ (copied.At (PatternX (4), patternY), patternNormal);
    // The flash is over; the pointer still rests on the target, which shows it.
    EXPECT_EQ (later.At (PatternX (5), patternY), patternHover);
}

TEST_F (VexelHostGuiTest, DragsFromAForeignSourceAreRefused)
{
    // Two slots side by side: slot 2's editor starts 8 pixels right of slot 1's.
    // The drags are spaced so that each refused one has snapped back before
    // the next begins.
    const int slot2 = editorWidth + 8;
    const auto run = Gui ({ "--seconds", "6", "--instances", "2" },
                          {
                              // A component of another class that names its drags as a pattern button does.
                              "0.5s slot 1 drag 35 85 " + std::to_string (PatternX (5)) + " 47",
                              // A pattern button of the other slot's window, either way.
                              "1.5s slot 1 " + PatternDrag (3, 5, slot2),
                              "3s slot 2 " + PatternDrag (3, 5, -slot2),
                              "4.5s slot 1 screenshot slot1.png",
                              "4.5s slot 2 screenshot slot2.png",
                              // A drag within slot 2's own row is taken (from another button: the toolkit
                              // starts no new drag of a source whose last one has not yet faded).
                              "5s slot 2 " + PatternDrag (2, 5),
                          });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (Field (run.Line ("gui slot=2 window"), "x"), std::to_string (slot2));
    EXPECT_EQ (run.Lines ("test-editor gui-message"), (std::vector<std::string> { "test-editor gui-message type=17 values=2,0,2,5" }))
        << "only the drag within one row copies";
    // Nothing lit. The pointer rests on slot 1's target after the last refused drop: it may show that.
    const auto onSlot1 = Picture ("slot1.png").At (PatternX (5), patternY);
    EXPECT_TRUE (onSlot1 == patternNormal || onSlot1 == patternHover) << (int) onSlot1.red;
    EXPECT_EQ (Picture ("slot2.png").At (PatternX (5), patternY), patternNormal);
}

TEST_F (VexelHostGuiTest, KeysWheelAndDoubleClicksReachTheEditorAsAUsersDo)
{
    const auto run = Gui ({ "--seconds", "3" }, { "0.5s click 300 250", "0.6s key a ctrl", "0.7s key Return", "0.8s key F1 shift+alt",
                                                   "0.9s wheel 300 250 2", "1s wheel 300 250 -1", "1.5s double-click 300 250",
                                                   "2s screenshot grown.png", "2.5s double-click 300 250" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.Lines ("test-editor key"),
               (std::vector<std::string> { "test-editor key ctrl + A ctrl", "test-editor key return", "test-editor key shift + alt + F1 shift alt" }));
    EXPECT_EQ (run.Lines ("test-editor wheel"), (std::vector<std::string> { "test-editor wheel up x=300 y=250", "test-editor wheel up x=300 y=250",
                                                                           "test-editor wheel down x=300 y=250" }));
    EXPECT_EQ (run.Lines ("test-editor double-click").size(), 2u);

    // The editor grew on the first double-click and shrank back on the second: its window followed.
    EXPECT_EQ (run.Lines ("window-size slot=1"),
               (std::vector<std::string> { "window-size slot=1 width=480 height=320", "window-size slot=1 width=640 height=400",
                                           "window-size slot=1 width=480 height=320" }));
    const auto grown = Picture ("grown.png");
    EXPECT_EQ (grown.width, 640);
    EXPECT_EQ (grown.height, 400);
    EXPECT_EQ (Field (run.Line ("screenshot slot=1"), "width"), "640");
    EXPECT_EQ (grown.At (630, 390), (RgbImage::Pixel { 0, 0, 64 })) << "the editor fills the grown window";
}

TEST_F (VexelHostGuiTest, AUserResizesTheWindowWithinTheEditorsLimitsAndClosingItEndsTheRun)
{
    // Started without a length: the run lasts until its window is closed.
    const std::string command = "cd " + Quote (folder.string()) + " && exec "
                              + Command ({ "--output-dir", "out", "--at", "0.5s double-click 300 250" }) + " > out.txt 2> err.txt";
    const char* argv[] = { "/bin/sh", "-c", command.c_str(), nullptr };
    pid_t host = -1;
    ASSERT_EQ (posix_spawn (&host, "/bin/sh", nullptr, nullptr, const_cast<char**> (argv), environ), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (120);
    const auto waitFor = [&] (const std::function<bool()>& done) {
        for (; std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for (std::chrono::milliseconds (20)))
            if (done())
                return true;
        return false;
    };
    const auto printed = [this] (const std::string& line) { return Read ("out.txt").find (line) != std::string::npos; };
    struct Killer
    {
        pid_t pid;
        ~Killer()
        {
            if (pid > 0 && waitpid (pid, nullptr, WNOHANG) == 0)
            {
                kill (pid, SIGKILL);
                waitpid (pid, nullptr, 0);
            }
        }
    } killer { host };

    // The user is a window manager's frame: another client of the server.
    Display* user = XOpenDisplay (server.GetName().c_str());
    ASSERT_NE (user, nullptr);
    ASSERT_TRUE (waitFor ([&] { return printed ("gui slot=1 window="); })) << Read ("err.txt");
    std::string opened;
    for (std::istringstream lines (Read ("out.txt")); std::getline (lines, opened) && opened.rfind ("gui slot=1 window=", 0) != 0;)
        ;
    const Window window = std::stoul (Field (opened, "window"), nullptr, 16);
    const auto sizeIs = [&] (int width, int height) {
        XWindowAttributes attributes {};
        return XGetWindowAttributes (user, window, &attributes) != 0 && attributes.width == width && attributes.height == height;
    };

    // The editor grows itself: its window follows.
    EXPECT_TRUE (waitFor ([&] { return printed ("window-size slot=1 width=640 height=400"); }));
    EXPECT_TRUE (waitFor ([&] { return sizeIs (640, 400); }));

    const struct
    {
        int width, height;
        const char* said;
        int keptWidth, keptHeight;
    } resizes[] = {
        { 700, 500, "gui slot=1 user-size=700x500 editor-size=700x500 result=0", 700, 500 },
        // Beyond the editor's largest size: the editor stops there and the window snaps back to it.
        { 1000, 900, "gui slot=1 user-size=1000x900 editor-size=800x600 result=0", 800, 600 },
        { 100, 50, "gui slot=1 user-size=100x50 editor-size=320x240 result=0", 320, 240 },
    };
    for (const auto& r : resizes)
    {
        SCOPED_TRACE (r.said);
        XResizeWindow (user, window, (unsigned) r.width, (unsigned) r.height);
        XSync (user, False);
        EXPECT_TRUE (waitFor ([&] { return printed (r.said); })) << Read ("out.txt").substr (Read ("out.txt").find ("gui slot=1"));
        EXPECT_TRUE (waitFor ([&] { return sizeIs (r.keptWidth, r.keptHeight); }));
    }

    // The user closes the window, as a window manager asks a client to.
    XEvent close {};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom (user, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = (long) XInternAtom (user, "WM_DELETE_WINDOW", False);
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent (user, window, False, NoEventMask, &close);
    XSync (user, False);
    XCloseDisplay (user);

    int status = -1;
    ASSERT_TRUE (waitFor ([&] { return waitpid (host, &status, WNOHANG) == host; })) << "the run did not end with its window";
    killer.pid = -1;
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0) << Read ("err.txt");
    const auto out = Read ("out.txt");
    for (const auto* line : { "gui slot=1 closed", "gui windows=0: the run ends", "lifecycle library-closed" })
        EXPECT_NE (out.find (line), std::string::npos) << line;

    // What was rendered until then is in its file, whole.
    const auto main = ReadWav ("out/slot1-main.wav");
    EXPECT_EQ (main.getNumChannels(), 2);
    EXPECT_GT (main.getNumSamples(), 44100 / 2);
}

TEST_F (VexelHostGuiTest, AViewClosedAndOpenedAgainComesInANewWindow)
{
    const auto run = Gui ({ "--seconds", "3" }, { "0.5s close-view", "1s open-view", "1.5s click 300 250", "2s key x", "2.5s screenshot again.png" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto windows = run.Lines ("gui slot=1 window=");
    ASSERT_EQ (windows.size(), 2u);
    EXPECT_NE (Field (windows[0], "window"), Field (windows[1], "window"));
    EXPECT_EQ (run.Lines ("gui slot=1 closed").size(), 2u) << "by the script, then at the end";
    EXPECT_EQ (run.Lines ("test-editor key"), (std::vector<std::string> { "test-editor key X" }));
    EXPECT_EQ (Picture ("again.png").At (300, 250), (RgbImage::Pixel { 0, 0, 64 }));
}

TEST_F (VexelHostGuiTest, WhatCannotRunIsRefusedWithItsReason)
{
    const struct
    {
        const char* what;
        std::string display; // as DISPLAY is given; "-" unset
        std::vector<std::string> args;
        int status;
        const char* reason;
    } cases[] = {
        { "no display", "-", { "--gui", "--blocks", "5" }, 2, "--gui needs an X display to show the editor on: no X display: DISPLAY is not set" },
        { "a display nobody serves", vexel_test::PrivateXServer::UnservedDisplayName(), { "--gui", "--blocks", "5" }, 2,
          "no X server answers" },
        { "UI commands without --gui", "", { "--blocks", "5", "--at", "1 click 10 10" }, 2, "need --gui" },
        { "an audio device that is not there", "", { "--blocks", "5", "--audio-device", "no-such-device" }, 2,
          "cannot open the audio device \"no-such-device\"" },
        { "a screenshot of two slots into one file", "", { "--gui", "--blocks", "20", "--instances", "2", "--at", "2 screenshot a.png" }, 3,
          "script line 1: a screenshot of several slots needs %d in the file name" },
        { "a slot that is not there", "", { "--gui", "--blocks", "20", "--at", "2 slot 3 click 1 1" }, 3, "script line 1: no open slot 3" },
        { "a point off the screen", "", { "--gui", "--blocks", "20", "--at", "2 click -5 10" }, 3, "script line 1, slot 1: -5 10 is off the screen" },
        { "a slot whose view was closed", "", { "--gui", "--blocks", "20", "--at", "2 close-view", "--at", "3 click 1 1" }, 3,
          "script line 2: no slot has an editor window" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const std::string display = c.display == "-" ? "-u DISPLAY" : "DISPLAY=" + (c.display.empty() ? server.GetName() : c.display);
        std::string command = "env " + display + " VEXEL_DATA_DIR=" + Quote ((folder / "data").string())
                            + " VEXEL_CONFIG_DIR=" + Quote ((folder / "config").string()) + " " + Quote (VEXEL_HOST_PATH);
        for (const auto& arg : c.args)
            command += " " + Quote (arg);
        const auto run = RunInFolder (command + " " + Quote (VEXEL_EDITOR_TEST_PLUGIN_PATH));
        EXPECT_EQ (run.exitCode, c.status) << run.err;
        EXPECT_NE (run.err.find (c.reason), std::string::npos) << run.err;
        if (c.status == 2)
            EXPECT_EQ (run.out.find ("lifecycle library-open"), std::string::npos) << "refused before the plug-in is loaded";
        else
            EXPECT_NE (run.out.find ("lifecycle library-closed"), std::string::npos);
    }
    EXPECT_FALSE (std::filesystem::exists (folder / "a.png"));
}

TEST_F (VexelHostGuiTest, ARealTimeRunPlaysOnAnAlsaDeviceAsItWouldOnTheClock)
{
    // ALSA's own null device takes whatever it is given: the path to a card, without one.
    const auto run = RunInFolder ("env " + vexel_test::PrivateDataEnvironment (folder) + " " + Quote (VEXEL_HOST_PATH)
                                  + " --audio-device null --blocks 40 --output-dir out " + Quote (VEXEL_EDITOR_TEST_PLUGIN_PATH));
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.Line ("real-time device="), "real-time device=alsa:null rate=44100");
    EXPECT_EQ (Field (run.Line ("real-time device=alsa:null late"), "late-blocks"), "0");
    EXPECT_EQ (ReadWav ("out/slot1-main.wav").getNumSamples(), 40 * 512);
}

TEST_F (VexelHostGuiTest, TheRenderThreadAllocatesNothingAndTakesNoLockInARealTimeRun)
{
    // The editor open and driven while the groove plays, or the sound on an
    // ALSA device: the render calls and the device's plays stay as offline.
    const struct
    {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        { "the editor driven", { "--gui", "--blocks", "200", "--at", "0 play", "--at", "40 drag 72 172 72 100", "--at", "100 " + PatternDrag (3, 5),
                                 "--at", "150 screenshot shot.png" } },
        { "an ALSA device", { "--audio-device", "null", "--blocks", "200", "--at", "0 play" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::string command = "env DISPLAY=" + server.GetName() + " " + vexel_test::PrivateDataEnvironment (folder) + " "
                            + Quote (VEXEL_COUNTING_HOST_PATH);
        for (const auto& arg : c.args)
            command += " " + Quote (arg);
        const auto run = RunInFolder (command + " --quiet-controls " + Quote (VEXEL_EDITOR_TEST_PLUGIN_PATH));
        ASSERT_EQ (run.exitCode, 0) << run.err;
        const auto line = run.Line ("render-allocations");
        ASSERT_FALSE (line.empty()) << run.out;
        EXPECT_EQ (Field (line, "device-plays"), "200");
        EXPECT_EQ (Field (line, "allocations"), "0");
        EXPECT_EQ (Field (line, "releases"), "0");
        const auto locks = run.Line ("render-locks");
        if (Field (locks, "counts-locks") == "1")
        {
            EXPECT_EQ (Field (locks, "locks"), "0");
        }
    }
}

TEST_F (VexelHostGuiTest, APlugInWithoutAnEditorRunsWithoutAWindow)
{
    const auto run = RunInFolder ("VEXEL_TEST_NO_EDITOR=1 " + Command ({ "--blocks", "20" }));
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.Line ("gui slot=1"), "gui slot=1 editor=none result=" + std::to_string (kPlugInNoView));
    EXPECT_NE (run.err.find ("slot 1: the plug-in shows no editor; it runs without a window"), std::string::npos) << run.err;
    EXPECT_EQ (Field (run.Line ("render blocks="), "blocks"), "20") << "the run keeps its length";

    // A run that would last until the windows close has none to wait for.
    const auto untilClosed = RunInFolder ("VEXEL_TEST_NO_EDITOR=1 " + Command ({}));
    ASSERT_EQ (untilClosed.exitCode, 0) << untilClosed.err;
    EXPECT_FALSE (untilClosed.Line ("gui windows=0: the run ends").empty());
}

TEST_F (VexelHostGuiTest, ThePlugInsOwnEditorOpensInTheWindowAndTakesClicks)
{
    // Its toolbar (ToolbarLayout): the metronome button of the click box, and
    // the third screen button, which slides the content to its bottom screen.
    constexpr int metronomeX = 345, bottomX = 480, buttonY = 15, lampY = 7;
    constexpr int contentX = 100, contentY = 600;
    const auto run = RunInFolder (Command ({ "--seconds", "6", "--at", "0 play", "--at", "1s screenshot before.png", "--at",
                                             "1.5s click " + std::to_string (metronomeX) + " " + std::to_string (buttonY), "--at",
                                             "2s click " + std::to_string (bottomX) + " " + std::to_string (buttonY), "--at",
                                             "4s screenshot after.png",
                                             // Its resize corner, dragged up 62 pixels: the window follows.
                                             "--at", "4.5s drag 912 702 912 640", "--at", "5.5s screenshot smaller.png" },
                                           VEXEL_RTAS_PATH));
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto opened = run.Line ("gui slot=1 window=");
    EXPECT_EQ (Field (opened, "width"), "920") << "the full-size controller's editor";
    EXPECT_EQ (Field (opened, "height"), "710");

    const auto before = Picture ("before.png"), after = Picture ("after.png");
    ASSERT_EQ (after.width, 920);
    // The buttons' lamps light up; the content below the toolbar has moved to the bottom screen, which
    // shows the upper screen's top panel on its studio page: its page keys (VXDTopPanel::KeyPosition, 72
    // pixels apart) with the studio's lamp lit and the mixer's and the library's dark, and the first drum
    // strip's dark blue plate.
    for (const int x : { metronomeX, bottomX })
        EXPECT_GT ((int) after.At (x, lampY).red, (int) before.At (x, lampY).red + 100) << x;
    EXPECT_NE (before.At (contentX, contentY), after.At (contentX, contentY));
    constexpr int pageLampY = 633, studioLampX = 105, keyPitch = 72;
    EXPECT_GT ((int) after.At (studioLampX, pageLampY).red, 200) << "the studio key is on";
    for (const int x : { studioLampX + keyPitch, studioLampX + 2 * keyPitch })
    {
        const auto lamp = after.At (x, pageLampY);
        EXPECT_LT ((int) lamp.red, 100) << x;
        EXPECT_LT (lamp.red + lamp.green + lamp.blue, 200) << x;
    }
    const auto strip = after.At (contentX, 290);
    EXPECT_GT ((int) strip.blue, (int) strip.red + 30) << "the first drum strip's plate";
    EXPECT_LT (strip.red + strip.green + strip.blue, 200);

    EXPECT_EQ (run.Lines ("window-size slot=1").back(), "window-size slot=1 width=920 height=648");
    EXPECT_EQ (Picture ("smaller.png").height, 648);
}
