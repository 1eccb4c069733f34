/*
 * Starts an Xvfb process for a test, learns over a pipe which display number it took, and ends it
 * again. The constructor does all the starting and waiting, and it reports failure by leaving the
 * name empty and filling in the error. The destructor goes by the process id alone, so a server
 * that was spawned but never reported a display is ended too.
 */
#include "PrivateXServer.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace vexel_test
{
namespace
{
/** Long enough for a loaded machine to start a server. */
constexpr int startTimeoutMs = 20000;
} // namespace

PrivateXServer::PrivateXServer (int width, int height)
{
    int fds[2];
    if (pipe (fds) != 0)
    {
        error = "no pipe for the X server's display number";
        return;
    }
    const std::string screen = std::to_string (width) + "x" + std::to_string (height) + "x24";
    const std::string displayFd = std::to_string (fds[1]);
    // The server writes the display number it took to -displayfd once it listens.
    std::vector<const char*> argv = { "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                                      "-noreset", nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addclose (&actions, fds[0]);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp (&server, "Xvfb", &actions, nullptr, const_cast<char**> (argv.data()), environ);
    posix_spawn_file_actions_destroy (&actions);
    // The parent must drop its copy of the write end: otherwise a server that dies early would
    // give no end of file, and the loop below would wait out its timeout.
    close (fds[1]);
    if (spawned != 0)
    {
        close (fds[0]);
        // Keeps the destructor from signalling or waiting for a process that was never started.
        server = -1;
        error = "Xvfb is not installed";
        return;
    }

    std::string number;
    // Reads a byte at a time up to the newline, so "99\n" gives ":99". The timeout starts anew for
    // each byte.
    for (;;)
    {
        pollfd ready { fds[0], POLLIN, 0 };
        if (poll (&ready, 1, startTimeoutMs) <= 0)
            break;
        char c = 0;
        if (read (fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close (fds[0]);
    if (number.empty())
    {
        error = "Xvfb did not start";
        return;
    }
    name = ":" + number;
}

std::string PrivateXServer::UnservedDisplayName()
{
    // A number counts as taken when either its socket or its lock file exists: with only
    // /tmp/.X4000-lock present the answer is ":4001".
    for (int n = 4000;; ++n)
        if (access (("/tmp/.X11-unix/X" + std::to_string (n)).c_str(), F_OK) != 0
            && access (("/tmp/.X" + std::to_string (n) + "-lock").c_str(), F_OK) != 0)
            return ":" + std::to_string (n);
}

PrivateXServer::~PrivateXServer()
{
    if (server <= 0)
        return;
    kill (server, SIGTERM);
    int status = 0;
    // Reaps the child, so that it does not stay behind as a zombie while the test process runs on.
    waitpid (server, &status, 0);
}

} // namespace vexel_test
