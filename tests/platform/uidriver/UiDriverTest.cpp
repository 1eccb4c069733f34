// The UI driver against a window of the test's own on an X server of the
// test's own: what the window receives is what a user's hand would give it.

#include "platform/uidriver/PngFile.h"
#include "platform/uidriver/UiDriver.h"

#include "tests/support/PrivateXServer.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <tuple>
#include <vector>

// Last: Xlib's macros would meet the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

using platform::PngFile;
using platform::RgbImage;
using platform::UiCommand;
using platform::UiDisplay;
using platform::UiDriver;

namespace
{
// On the screen the window covers columns 100 to 399 and rows 50 to 249. The command lines use the
// window's own coordinates, so its last pixel is 299, 199.
constexpr int windowX = 100, windowY = 50, windowWidth = 300, windowHeight = 200;

/** A program's window: its own connection to the server, a plain window
    that records every input event it is sent. */
class ClientWindow
{
public:
    // Returns only when the server has mapped the window, so that clicks and screenshots find it
    // there. If the display cannot be opened, window stays 0 and IsOpen tells the caller.
    explicit ClientWindow (const std::string& displayName) : display (XOpenDisplay (displayName.c_str()))
    {
        if (display == nullptr)
            return;
        const int screen = DefaultScreen (display);
        window = XCreateSimpleWindow (display, RootWindow (display, screen), windowX, windowY, windowWidth, windowHeight, 0, 0,
                                      BlackPixel (display, screen));
        // Selected before the window is mapped: StructureNotifyMask is what brings the MapNotify
        // awaited below, and without it the loop would wait for ever.
        XSelectInput (display, window,
                      ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask | ExposureMask
                          | StructureNotifyMask);
        XMapWindow (display, window);
        // XNextEvent blocks until an event comes; those ahead of MapNotify are dropped.
        for (XEvent event;;)
        {
            XNextEvent (display, &event);
            if (event.type == MapNotify)
                break;
        }
        XSync (display, False);
    }

    // Closing the connection also makes the server destroy the windows created over it.
    ~ClientWindow()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool IsOpen() const { return display != nullptr; }

    /** Every event the window was sent so far, in order. */
    std::vector<XEvent> TakeEvents()
    {
        // The round trip brings in the events the server has already produced for this connection;
        // False keeps them in the queue. Input sent over the driver's connection must have reached
        // the server before this, which is why the fixture's settle syncs that display. The loop
        // then empties the queue, so the next call starts from nothing.
        XSync (display, False);
        std::vector<XEvent> events;
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            events.push_back (event);
        }
        return events;
    }

    /** Paints a rectangle in a colour, as the program draws. */
    void Fill (int x, int y, int width, int height, unsigned long rgb)
    {
        // The colour is used directly as a pixel value, which holds on a screen whose pixels are
        // laid out as 0xRRGGBB. The final XSync makes sure the server has painted before a
        // screenshot is asked for over the other connection.
        GC gc = XCreateGC (display, window, 0, nullptr);
        XSetForeground (display, gc, rgb);
        XFillRectangle (display, window, gc, x, y, (unsigned) width, (unsigned) height);
        XFreeGC (display, gc);
        XSync (display, False);
    }

    // Owned by this object and closed in its destructor, so the fixture builds the window in place
    // with emplace instead of copying one.
    Display* display;
    Window window = 0;
};

// Keeps the events in the order they came, whatever the order of the types. A type listed twice
// would add its events twice.
std::vector<XEvent> OfType (const std::vector<XEvent>& events, std::initializer_list<int> types)
{
    std::vector<XEvent> found;
    for (const auto& e : events)
        for (const int t : types)
            if (e.type == t)
                found.push_back (e);
    return found;
}

// Gives each test its own X server, a driver connected to it and a client window that receives the
// input. Driver and client use separate connections, so they meet only in the server, and each
// side must sync before the other relies on what it did.
class UiDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A machine where the private server cannot run skips the tests instead of failing them.
        if (! server.IsRunning())
            GTEST_SKIP() << server.GetError();
        // Open takes no display name and goes by DISPLAY, so the variable must be set first.
        setenv ("DISPLAY", server.GetName().c_str(), 1);
        std::string error;
        display = UiDisplay::Open (error);
        ASSERT_NE (display, nullptr) << error;
        driver = std::make_unique<UiDriver> (*display);
        client.emplace (server.GetName());
        ASSERT_TRUE (client->IsOpen());
        // Drops what mapping the window left in the queue, such as Expose events.
        client->TakeEvents();
    }

    /** Performs a line; the settle only waits for the server, as a program's test harness at least must. */
    void Perform (const std::string& line)
    {
        // The ASSERTs leave only this helper, not the test that called it; after a failure here
        // the test goes on to its own checks.
        UiCommand command;
        std::string error;
        std::istringstream stream (line);
        std::vector<std::string> words;
        for (std::string word; stream >> word;)
            words.push_back (word);
        ASSERT_TRUE (UiCommand::Parse (words, command, error)) << error;
        ASSERT_TRUE (driver->Perform (command, client->window, [this] { display->Sync(); }, error)) << error;
    }

    // Returns true if the driver refuses the line, with the reason in error. The line itself must
    // parse, so that the refusal comes from the driver and not from UiCommand. It uses EXPECT
    // because ASSERT needs a function that returns void.
    bool Fails (const std::string& line, Window window, std::string& error)
    {
        UiCommand command;
        std::istringstream stream (line);
        std::vector<std::string> words;
        for (std::string word; stream >> word;)
            words.push_back (word);
        EXPECT_TRUE (UiCommand::Parse (words, command, error)) << error;
        return ! driver->Perform (command, window, [this] { display->Sync(); }, error);
    }

    // Members are destroyed from the last to the first: the client and the driver go before the
    // display the driver was built on, and the server goes last, after both connections to it.
    vexel_test::PrivateXServer server;
    std::unique_ptr<UiDisplay> display;
    std::unique_ptr<UiDriver> driver;
    std::optional<ClientWindow> client;
};
} // namespace

TEST_F (UiDriverTest, AClickReachesTheWindowAtItsPointWithItsButtonAndModifiers)
{
    const struct
    {
        const char* line;
        int x, y;
        unsigned button;
        // The modifier bits of the X event's state, which describes the moment just before the
        // event.
        unsigned state;
    } cases[] = {
        { "click 10 20", 10, 20, Button1, 0 },
        { "click 299 199 right shift", 299, 199, Button3, ShiftMask },
        { "click 150 0 middle ctrl+alt", 150, 0, Button2, ControlMask | Mod1Mask },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        Perform (c.line);
        const auto buttons = OfType (client->TakeEvents(), { ButtonPress, ButtonRelease });
        ASSERT_EQ (buttons.size(), 2u);
        EXPECT_EQ (buttons[0].type, ButtonPress);
        EXPECT_EQ (buttons[1].type, ButtonRelease);
        for (const auto& b : buttons)
        {
            EXPECT_EQ (b.xbutton.x, c.x);
            EXPECT_EQ (b.xbutton.y, c.y);
            EXPECT_EQ (b.xbutton.button, c.button);
        }
        // Leaves out the button bits: the release of a left click also carries Button1Mask, as
        // that button was still down just before it.
        const unsigned modifiers = ShiftMask | ControlMask | Mod1Mask;
        EXPECT_EQ (buttons[0].xbutton.state & modifiers, c.state) << "the modifiers are down when the button goes down";
        EXPECT_EQ (buttons[1].xbutton.state & modifiers, c.state);
    }
}

TEST_F (UiDriverTest, ADoubleClickIsTwoQuickClicksAtOnePoint)
{
    Perform ("double-click 40 30");
    const auto buttons = OfType (client->TakeEvents(), { ButtonPress, ButtonRelease });
    ASSERT_EQ (buttons.size(), 4u);
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        // Even places are presses and odd ones releases, so the first click must end before the
        // second begins.
        EXPECT_EQ (buttons[i].type, i % 2 == 0 ? ButtonPress : ButtonRelease);
        EXPECT_EQ (buttons[i].xbutton.x, 40);
        EXPECT_EQ (buttons[i].xbutton.y, 30);
    }
}

TEST_F (UiDriverTest, ADragPressesMovesThroughItsPathInSmallStepsAndLetsGoAtItsEnd)
{
    Perform ("drag 20 150 200 150 via 100 50 ctrl");
    const auto events = OfType (client->TakeEvents(), { ButtonPress, ButtonRelease, MotionNotify });
    ASSERT_GE (events.size(), 3u);
    size_t press = 0;
    // The pointer may move to the start of the drag before the button goes down; those events are
    // passed over.
    while (press < events.size() && events[press].type != ButtonPress)
        ++press;
    ASSERT_LT (press, events.size());
    EXPECT_EQ (events[press].xbutton.x, 20);
    EXPECT_EQ (events[press].xbutton.y, 150);
    EXPECT_EQ (events[press].xbutton.state & ControlMask, 0u) << "ctrl goes down after the press";
    const auto& release = events.back();
    ASSERT_EQ (release.type, ButtonRelease);
    EXPECT_EQ (release.xbutton.x, 200);
    EXPECT_EQ (release.xbutton.y, 150);
    EXPECT_NE (release.xbutton.state & ControlMask, 0u);
    // The state is that of the moment before the release, so a button held until then is still set
    // in it.
    EXPECT_NE (release.xbutton.state & Button1Mask, 0u) << "the button was held all the way";

    // Every move is a few pixels from the one before, and the path goes through its via point.
    int lastX = 20, lastY = 150;
    bool passedVia = false;
    // Runs from the event after the press to the one before the release; anything but a move in
    // between fails. The first move is measured from the start point 20, 150.
    for (size_t i = press + 1; i + 1 < events.size(); ++i)
    {
        ASSERT_EQ (events[i].type, MotionNotify);
        const auto& m = events[i].xmotion;
        EXPECT_LE (std::abs (m.x - lastX), platform::XTestInput::dragStepPixels);
        EXPECT_LE (std::abs (m.y - lastY), platform::XTestInput::dragStepPixels);
        EXPECT_NE (m.state & Button1Mask, 0u);
        // One move must land exactly on 100, 50; passing near the via point does not count.
        passedVia = passedVia || (m.x == 100 && m.y == 50);
        lastX = m.x;
        lastY = m.y;
    }
    EXPECT_TRUE (passedVia);
}

TEST_F (UiDriverTest, TheWheelTurnsItsNotchesUpOrDown)
{
    // X reports a wheel notch as a click of button 4 (up) or 5 (down), so the sign of the steps
    // picks the button and their size the number of presses: -2 gives two presses of button 5.
    for (const auto& [line, button, count] : { std::tuple { "wheel 60 70 3", Button4, 3u }, std::tuple { "wheel 60 70 -2", Button5, 2u } })
    {
        SCOPED_TRACE (line);
        Perform (line);
        const auto presses = OfType (client->TakeEvents(), { ButtonPress });
        ASSERT_EQ (presses.size(), count);
        for (const auto& p : presses)
        {
            EXPECT_EQ (p.xbutton.button, (unsigned) button);
            EXPECT_EQ (p.xbutton.x, 60);
            EXPECT_EQ (p.xbutton.y, 70);
        }
    }
}

TEST_F (UiDriverTest, AKeyGoesToTheFocusWithItsModifiers)
{
    // Key events go to the window with the focus, so the client takes it itself. TakeEvents then
    // syncs, which puts the focus in place on the server before the driver sends a key over its
    // own connection.
    XSetInputFocus (client->display, client->window, RevertToParent, CurrentTime);
    client->TakeEvents();
    const struct
    {
        const char* line;
        // The symbol whose key must go down, not the character typed: "key A" is the key of XK_a
        // with shift held.
        KeySym symbol;
        unsigned state;
    } cases[] = {
        { "key a", XK_a, 0 },
        { "key a ctrl", XK_a, ControlMask },
        { "key A", XK_a, ShiftMask },
        { "key Return alt", XK_Return, Mod1Mask },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        Perform (c.line);
        const auto keys = OfType (client->TakeEvents(), { KeyPress, KeyRelease });
        const auto code = XKeysymToKeycode (client->display, c.symbol);
        std::vector<XEvent> ofKey;
        // The modifiers are keys too and send their own presses and releases, so only the events
        // of the wanted key are kept.
        for (const auto& k : keys)
            if (k.xkey.keycode == code)
                ofKey.push_back (k);
        ASSERT_EQ (ofKey.size(), 2u);
        EXPECT_EQ (ofKey[0].type, KeyPress);
        EXPECT_EQ (ofKey[0].xkey.state & (ShiftMask | ControlMask | Mod1Mask), c.state);
        EXPECT_EQ (ofKey[1].type, KeyRelease);
    }
    // Every modifier was let go again.
    char keys[32];
    // The server answers with 256 bits, one for each keycode, set while the key is down. Keycode
    // 50 is bit 2 of byte 6.
    XQueryKeymap (client->display, keys);
    for (const KeySym modifier : { XK_Shift_L, XK_Control_L, XK_Alt_L })
    {
        const auto code = XKeysymToKeycode (client->display, modifier);
        EXPECT_EQ (keys[code / 8] & (1 << (code % 8)), 0) << XKeysymToString (modifier);
    }
}

TEST_F (UiDriverTest, AScreenshotHoldsTheWindowAsTheServerShowsIt)
{
    client->Fill (0, 0, windowWidth, windowHeight, 0x204060);
    client->Fill (10, 10, 50, 40, 0xff0000);
    client->Fill (250, 150, 50, 50, 0x00ff80);
    const auto path = (vexel_test::FreshTestFolder() / "window.png").string();
    // Perform splits the line at white space, so the folder's path must hold none.
    Perform ("screenshot " + path);

    RgbImage shot;
    std::string error;
    ASSERT_TRUE (PngFile::Read (path, shot, error)) << error;
    EXPECT_EQ (shot.width, windowWidth);
    EXPECT_EQ (shot.height, windowHeight);
    // The probes sit at the edges: the red rectangle starts at 10, 10 and is 50 x 40, so 59, 49 is
    // its last pixel and 60, 50 is background again. 299, 199 is the last pixel of the window.
    const struct
    {
        int x, y;
        RgbImage::Pixel colour;
    } probes[] = { { 5, 5, { 0x20, 0x40, 0x60 } }, { 10, 10, { 0xff, 0, 0 } }, { 59, 49, { 0xff, 0, 0 } }, { 60, 50, { 0x20, 0x40, 0x60 } },
                   { 299, 199, { 0, 0xff, 0x80 } } };
    for (const auto& p : probes)
        EXPECT_EQ (shot.At (p.x, p.y), p.colour) << p.x << " " << p.y;
}

TEST_F (UiDriverTest, AScreenshotHoldsWhatAnotherWindowOfTheProgramShowsOverIt)
{
    // A window of its own (a menu, an editor of the program) over the lower
    // right of the main one: the picture holds what the user sees there.
    client->Fill (0, 0, windowWidth, windowHeight, 0x204060);
    const int screen = DefaultScreen (client->display);
    // A child of the root, not of the main window. It starts at 200, 120 in the main window's
    // coordinates and runs past its right and lower edges, so 250, 150 is covered and 199, 150
    // lies just left of it. The server paints its background, so it needs no drawing.
    const Window over = XCreateSimpleWindow (client->display, RootWindow (client->display, screen), windowX + 200, windowY + 120, 150, 150,
                                             0, 0, 0xffc000);
    XSetWindowAttributes noManager {};
    // Set before mapping, so that a window manager would leave the window where it was put.
    noManager.override_redirect = True;
    XChangeWindowAttributes (client->display, over, CWOverrideRedirect, &noManager);
    XMapRaised (client->display, over);
    XSync (client->display, False);
    client->TakeEvents();
    const auto path = (vexel_test::FreshTestFolder() / "covered.png").string();
    Perform ("screenshot " + path);

    RgbImage shot;
    std::string error;
    ASSERT_TRUE (PngFile::Read (path, shot, error)) << error;
    EXPECT_EQ (shot.At (10, 10), (RgbImage::Pixel { 0x20, 0x40, 0x60 })) << "the window's own";
    EXPECT_EQ (shot.At (250, 150), (RgbImage::Pixel { 0xff, 0xc0, 0 })) << "the window over it";
    EXPECT_EQ (shot.At (199, 150), (RgbImage::Pixel { 0x20, 0x40, 0x60 }));
    XDestroyWindow (client->display, over);
    XSync (client->display, False);
}

TEST_F (UiDriverTest, WhatCannotBeDoneIsRefusedWithItsReason)
{
    std::string error;
    // The window sits at 100, 50 on a 1280 x 1024 screen.
    EXPECT_TRUE (Fails ("click 1200 10", client->window, error));
    EXPECT_NE (error.find ("off the screen"), std::string::npos) << error;
    // 100 - 101 = -1, one column left of the screen.
    EXPECT_TRUE (Fails ("click -101 10", client->window, error));
    EXPECT_NE (error.find ("off the screen"), std::string::npos) << error;
    EXPECT_TRUE (OfType (client->TakeEvents(), { ButtonPress }).empty()) << "nothing was pressed";

    const auto folder = vexel_test::FreshTestFolder();
    XUnmapWindow (client->display, client->window);
    XSync (client->display, False);
    EXPECT_TRUE (Fails ("screenshot " + (folder / "hidden.png").string(), client->window, error));
    EXPECT_NE (error.find ("not shown"), std::string::npos) << error;

    // Shown again first, so that the refusal comes from the place alone: 1200 + 300 = 1500 is past
    // the screen's width of 1280.
    XMapWindow (client->display, client->window);
    XMoveWindow (client->display, client->window, 1200, 10);
    XSync (client->display, False);
    EXPECT_TRUE (Fails ("screenshot " + (folder / "off.png").string(), client->window, error));
    EXPECT_NE (error.find ("wholly on the screen"), std::string::npos) << error;

    // The client keeps the number of the destroyed window, and the driver is given it on purpose.
    // Xlib's default handler ends the process on a bad window, so the driver has to turn that
    // error into a reason.
    XDestroyWindow (client->display, client->window);
    XSync (client->display, False);
    EXPECT_TRUE (Fails ("click 1 1", client->window, error));
    EXPECT_NE (error.find ("window is gone"), std::string::npos) << error;
    EXPECT_TRUE (Fails ("screenshot " + (folder / "gone.png").string(), client->window, error));
    EXPECT_NE (error.find ("window is gone"), std::string::npos) << error;
    EXPECT_TRUE (std::filesystem::is_empty (folder)) << "no picture is written for a refused screenshot";
}

TEST (UiDisplayTest, WithoutAServedDisplayOpeningSaysWhy)
{
    const char* saved = std::getenv ("DISPLAY");
    // Copied because setenv and unsetenv may invalidate the pointer from getenv; after the loop,
    // saved is only compared with null.
    const std::string before = saved != nullptr ? saved : "";
    // A named string, since the table below keeps a pointer into it.
    const std::string unserved = vexel_test::PrivateXServer::UnservedDisplayName();
    const struct
    {
        const char* display; // null: unset
        const char* reason;
    } cases[] = { { nullptr, "DISPLAY is not set" }, { "", "DISPLAY is not set" }, { unserved.c_str(), "no X server answers" } };
    for (const auto& c : cases)
    {
        if (c.display == nullptr)
            unsetenv ("DISPLAY");
        else
            setenv ("DISPLAY", c.display, 1);
        std::string error;
        EXPECT_EQ (UiDisplay::Open (error), nullptr);
        EXPECT_NE (error.find (c.reason), std::string::npos) << error;
    }
    if (saved != nullptr)
        setenv ("DISPLAY", before.c_str(), 1);
}
