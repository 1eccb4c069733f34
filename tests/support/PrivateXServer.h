#pragma once

#include <string>
#include <sys/types.h>

namespace vexel_test
{
/** An X server of the test's own (Xvfb), on a display number the server
    picks itself, so tests that move the pointer and press keys never meet
    another test's input. Ended by the destructor. */
class PrivateXServer
{
public:
    static constexpr int defaultWidth = 1280;
    static constexpr int defaultHeight = 1024;

    explicit PrivateXServer (int width = defaultWidth, int height = defaultHeight);
    ~PrivateXServer();

    PrivateXServer (const PrivateXServer&) = delete;
    PrivateXServer& operator= (const PrivateXServer&) = delete;

    /** False when Xvfb is not installed or did not start; GetError says why. */
    bool IsRunning() const noexcept { return ! name.empty(); }
    /** ":N", for DISPLAY. */
    const std::string& GetName() const noexcept { return name; }
    const std::string& GetError() const noexcept { return error; }

    /** ":N" for a display number no server of this machine listens on. */
    static std::string UnservedDisplayName();

private:
    pid_t server = -1;
    std::string name;
    std::string error;
};

} // namespace vexel_test
