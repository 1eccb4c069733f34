/*
 * Tracks the connection popup's mode, start time and spinner count. Show sets the mode, and Tick
 * only reports what to do next: it never changes the mode, so the caller has to show the failed
 * state after a timeout.
 */
#include "ConnectPopupState.h"

namespace NORVELL_VEXEL
{
juce::String ConnectPopupState::TextOf (int mode)
{
    switch (mode)
    {
        case succeeded: return "Connection Succeeded";
        case failed: return "Connection Failed";
        case disconnecting: return "Disconnecting...";
        case connecting: return "Connecting...";
        default: return {};
    }
}

void ConnectPopupState::Show (int newMode, int64_t now) noexcept
{
    mode = newMode;
    if (mode == connecting)
    {
        spinnerCount = 0;
        startTime = now;
    }
}

ConnectPopupState::Step ConnectPopupState::Tick (int64_t now) noexcept
{
    if (mode != connecting)
        return Step::hide;
    ++spinnerCount;
    return now - startTime > connectTimeoutMs ? Step::timedOut : Step::repaint;
}

} // namespace NORVELL_VEXEL
