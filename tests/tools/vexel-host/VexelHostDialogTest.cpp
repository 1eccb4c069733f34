// vexel-host meeting the plug-in's first message box (the audio export's
// "Can not open file" error) with nobody's policy set: on an X display the
// box opens and waits for its user, who answers it from the keyboard; where
// no display answers it is answered as dismissed. The host never crashes on it.

#include "RtasHostFixture.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/TestDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Last: Xlib's macros (None, Status, Bool, ...) would meet the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace
{
using vexel_test::Quote;
namespace fs = std::filesystem;

/** Long enough for the plug-in to make its factory library and run the export. */
constexpr auto patience = std::chrono::seconds (90);
constexpr auto pollStep = std::chrono::milliseconds (50);
/** How long a pressed key may take to close the box before the user presses it again. */
constexpr auto repressAfter = std::chrono::seconds (1);

/** A user at the X display: finds the message box a process opened and
    answers it with Escape from the keyboard. */
class BoxUser
{
public:
    BoxUser() : display (XOpenDisplay (nullptr))
    {
        if (display != nullptr)
            pidProperty = XInternAtom (display, "_NET_WM_PID", False);
        // A window can go between finding it and asking about it (or sending it
        // a key); Xlib's default handler would end the test for that.
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    }

    ~BoxUser()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool IsConnected() const { return display != nullptr; }

    /** A shown top-level window of `pid` titled `title`. */
    std::optional<Window> FindShown (pid_t pid, const std::string& title)
    {
        std::optional<Window> found;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return found;
        for (unsigned i = 0; i < count && ! found; ++i)
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;
            if (TitleOf (children[i]) == title && PidOf (children[i]) == pid)
                found = children[i];
        }
        if (children != nullptr)
            XFree (children);
        return found;
    }

    static bool Dismiss (Window window)
    {
        return vexel_test::SendKeyToWindow (reinterpret_cast<void*> ((uintptr_t) window), vexel_test::escapeKeySymbol);
    }

private:
    /** The window's name as its bytes (the toolkit writes it in UTF-8). */
    std::string TitleOf (Window window)
    {
        XTextProperty name {};
        std::string title;
        if (XGetWMName (display, window, &name) != 0 && name.value != nullptr)
            title.assign (reinterpret_cast<const char*> (name.value), name.nitems);
        if (name.value != nullptr)
            XFree (name.value);
        return title;
    }

    long PidOf (Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty (display, window, pidProperty, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success
            && data != nullptr && items == 1 && format == 32)
            pid = *reinterpret_cast<long*> (data);
        if (data != nullptr)
            XFree (data);
        return pid;
    }

    Display* display = nullptr;
    Atom pidProperty = 0;
};

/** How the host met the box. */
enum class Seat { shown, unreachable, none };

struct DialogCase
{
    const char* name;
    Seat seat;
};

std::ostream& operator<< (std::ostream& out, const DialogCase& c)
{
    return out << c.name;
}

class VexelHostDialogTest : public vexel_test::RtasHostFixture, public ::testing::WithParamInterface<DialogCase>
{
protected:
    /** Starts vexel-host on the plug-in in the test's folder, its output to out.txt and err.txt; its pid. */
    pid_t Start (const std::string& environment, const std::vector<std::string>& args)
    {
        std::string command = "cd " + Quote (folder.string()) + " && exec env -u VEXEL_DIALOGS " + environment
                            + " VEXEL_DATA_DIR=" + Quote ((folder / "data").string())
                            + " VEXEL_CONFIG_DIR=" + Quote ((folder / "config").string()) + " " + Quote (VEXEL_HOST_PATH);
        for (const auto& arg : args)
            command += " " + Quote (arg);
        command += " " + Quote (VEXEL_RTAS_PATH) + " > out.txt 2> err.txt";
        const char* argv[] = { "/bin/sh", "-c", command.c_str(), nullptr };
        pid_t pid = -1;
        if (posix_spawn (&pid, "/bin/sh", nullptr, nullptr, const_cast<char**> (argv), environ) != 0)
            return -1;
        return pid;
    }

    /** The wait status of `pid` once it has ended; killed, and -1, when it is still running at `deadline`. */
    static int WaitFor (pid_t pid, std::chrono::steady_clock::time_point deadline)
    {
        for (int status = 0;;)
        {
            if (waitpid (pid, &status, WNOHANG) == pid)
                return status;
            if (std::chrono::steady_clock::now() > deadline)
            {
                kill (pid, SIGKILL);
                waitpid (pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for (pollStep);
        }
    }
};

const DialogCase dialogCases[] = {
    { "OnADisplayTheBoxOpensAndItsUserAnswersIt", Seat::shown },
    { "WhereNoDisplayAnswersTheBoxIsDismissed", Seat::unreachable },
    { "WithoutADisplayTheBoxIsDismissed", Seat::none },
};
} // namespace

TEST_P (VexelHostDialogTest, TheFirstMessageBoxNeverEndsTheHost)
{
    const DialogCase& c = GetParam();
    std::optional<BoxUser> user;
    std::string environment;
    switch (c.seat)
    {
        case Seat::shown:
            if (std::getenv ("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs an X display (run under xvfb-run)";
            user.emplace();
            ASSERT_TRUE (user->IsConnected()) << "DISPLAY is set but no X server answers";
            break;
        case Seat::unreachable: environment = "DISPLAY=" + vexel_test::PrivateXServer::UnservedDisplayName(); break;
        case Seat::none: environment = "-u DISPLAY"; break;
    }

    // A regular file where the export wants a folder: the export fails and says so in a box.
    Write ("not-a-folder", "");
    const pid_t host = Start (environment, { "--blocks", "20", "--quiet-controls", "--at", "2 export-audio A 1 not-a-folder/take.wav" });
    ASSERT_GT (host, 0);
    const auto deadline = std::chrono::steady_clock::now() + patience;

    bool closed = false;
    if (user)
    {
        // A box is mapped before it takes keys, and a loaded machine may show
        // it long before then: the user presses Escape again while it stays.
        std::optional<std::chrono::steady_clock::time_point> lastPress;
        for (int status = 0; ! closed && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for (pollStep))
        {
            const auto now = std::chrono::steady_clock::now();
            if (const auto box = user->FindShown (host, "Error"))
            {
                if (! lastPress || now - *lastPress > repressAfter)
                {
                    BoxUser::Dismiss (*box);
                    lastPress = now;
                }
            }
            else if (lastPress)
                closed = true;
            else if (waitpid (host, &status, WNOHANG) == host)
            {
                ADD_FAILURE() << "the host ended before its box was shown: " << Read ("err.txt");
                return;
            }
        }
        EXPECT_TRUE (closed) << "no box was shown, or no key reached it: " << Read ("err.txt");
    }

    const int status = WaitFor (host, deadline);
    const auto out = Read ("out.txt"), err = Read ("err.txt");
    ASSERT_NE (status, -1) << "the host still waited at the deadline: " << err << out;
    ASSERT_TRUE (WIFEXITED (status)) << "the host was killed by signal " << WTERMSIG (status) << ": " << err;
    // The export's failure is the run's: it ends there, with the runtime failure's status.
    EXPECT_EQ (WEXITSTATUS (status), 3) << err;
    EXPECT_NE (err.find ("the audio export to"), std::string::npos) << err;
    EXPECT_EQ (err.find ("X Error of failed request"), std::string::npos) << err;
    EXPECT_NE (out.find ("lifecycle library-closed"), std::string::npos) << out;
    const bool dismissed = err.find ("message box \"Error\" dismissed") != std::string::npos;
    EXPECT_EQ (dismissed, c.seat != Seat::shown) << err;
}

INSTANTIATE_TEST_SUITE_P (Displays, VexelHostDialogTest, ::testing::ValuesIn (dialogCases),
                          [] (const ::testing::TestParamInfo<DialogCase>& info) { return std::string (info.param.name); });
