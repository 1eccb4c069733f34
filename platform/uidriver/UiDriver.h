#pragma once

#include "UiCommand.h"
#include "UiDisplay.h"
#include "XTestInput.h"

#include <string>

namespace platform
{
/** Drives a program's window as a user does, one UI command at a time:
    input through the X server (XTEST), screenshots read back from it. The
    program under test needs no code of this; its test harness or host only
    says which window a command is for and how to let the program take in
    what the server sent it (the settle). Used on one thread. */
class UiDriver
{
public:
    using Settle = XTestInput::Settle;

    explicit UiDriver (UiDisplay& display) noexcept : display (display), input (display.Get()) {}

    /** Performs `command` on `window`, its points taken from the window's
        top-left corner; `settle` runs between its steps and after the last.
        A screenshot settles first, then writes the window's pixels to the
        command's file. False with the reason. */
    bool Perform (const UiCommand& command, XWindowId window, const Settle& settle, std::string& error);

private:
    UiDisplay& display;
    XTestInput input;
};

} // namespace platform
