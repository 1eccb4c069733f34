/*
 * Sends a command either to XTEST input or, for a screenshot, through a sync, the caller's settle,
 * a capture of the window and a PNG write, stopping at the first failure.
 */
#include "UiDriver.h"

#include "PngFile.h"
#include "WindowCapture.h"

namespace platform
{
bool UiDriver::Perform (const UiCommand& command, XWindowId window, const Settle& settle, std::string& error)
{
    if (command.kind != UiCommand::Kind::screenshot)
        return input.Perform (command, window, settle, error);

    display.Sync();
    if (settle)
        settle();
    RgbImage image;
    if (! WindowCapture::Capture (display.Get(), window, image, error))
    {
        error = "screenshot " + command.file + ": " + error;
        return false;
    }
    return PngFile::Write (command.file, image, error);
}

} // namespace platform
