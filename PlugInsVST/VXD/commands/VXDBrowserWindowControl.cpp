/*
 * Opens and closes the browser window through a service that may be absent, putting off requested
 * openings by a timer.
 */
#include "VXDBrowserWindowControl.h"
#include "VXDBrowserWindowService.h"
#include "VXDUIEventManager.h"
#include "VXDUIEventParts.h"

#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDParameterHandler.h"

#include <juce_events/juce_events.h>

namespace NORVELL_VEXEL
{
void VXDBrowserWindowControl::Open (int index, int page)
{
    // The modal loop keeps handling messages, so a second call can arrive while the first is still
    // running.
    if (browserWindows == nullptr || browserWindows->IsBrowserWindowOpen())
        return;
    browserWindows->RunBrowserWindow (index, page);
}

void VXDBrowserWindowControl::Close()
{
    if (browserWindows != nullptr && browserWindows->IsBrowserWindowOpen())
        browserWindows->CloseBrowserWindow();
}

// A caller that asks for the window gets null this time. A running timer is not restarted, so
// repeated requests do not delay the opening.
VXDBrowserWindowService* VXDBrowserWindowControl::Get (bool open)
{
    if (browserWindows != nullptr && browserWindows->IsBrowserWindowOpen())
        return browserWindows;
    // The window runs a modal loop: it opens from a timer, never inside the caller's callback.
    if (open && browserWindows != nullptr && ! parts.timers.isTimerRunning (VXDUIEventManager::browserOpenTimer))
        parts.timers.startTimer (VXDUIEventManager::browserOpenTimer, browserOpenMs);
    return nullptr;
}

void VXDBrowserWindowControl::OpenWhenAsked()
{
    // Checked again, as a window may have opened since the request; the page is read now, not
    // then.
    if (Get (false) == nullptr)
        Open (0, (int) parts.parameterHandler.GetValue (ParameterIds::jogWheelMode));
}

} // namespace NORVELL_VEXEL
