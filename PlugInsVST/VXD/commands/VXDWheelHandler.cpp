/*
 * Listens to the MIDI manager from construction to destruction and routes five controller
 * parameters to the library browser window. The flag given to GetBrowserWindow separates those
 * that may open the window from those that need it open already.
 */
#include "VXDWheelHandler.h"

#include "VXDBrowserWindowService.h"
#include "VXDUIEventManager.h"

#include "controller/NorvellMidiManager.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDWheelHandler::VXDWheelHandler (VXDUIEventManager& events, NorvellMidiManager& midi)
    : eventManager (events), midiManager (midi)
{
    midiManager.AddControllerParameterListener (this);
}

VXDWheelHandler::~VXDWheelHandler() { midiManager.RemoveControllerParameterListener (this); }

void VXDWheelHandler::ClearBrowserPrepared()
{
    eventManager.SetParameter (ParameterIds::browserPrepared, 0.0f, true, true, true, true, false, true, false);
}

void VXDWheelHandler::HandleControllerParameter (int id, float value)
{
    namespace P = ParameterIds;
    switch (id)
    {
        case P::selectedDrum:
        case P::shift:
        case P::jogWheel:
            // Turning the wheel never opens a window; it only drives an open one.
            if (VXDBrowserWindowService* window = eventManager.GetBrowserWindow (false))
                window->OnControllerParameter (id, value);
            break;
        case P::jogWheelPush:
            // The push that follows a preparation of the browser only clears it.
            if (eventManager.GetParameter (P::browserPrepared) != 0.0f)
            {
                // The push is used up here and never reaches the window. With the flag back at 0,
                // the next push goes through.
                ClearBrowserPrepared();
                break;
            }
            if (VXDBrowserWindowService* window = eventManager.GetBrowserWindow (true))
                window->OnControllerParameter (id, value);
            break;
        case P::jogWheelMode:
            // Cleared first, so that the next push picks in the browser instead of being spent on
            // clearing the flag.
            ClearBrowserPrepared();
            if (VXDBrowserWindowService* window = eventManager.GetBrowserWindow (true))
                window->OnControllerParameter (id, value);
            break;
        // The value stored by ClearBrowserPrepared can come back through this method; it ends
        // here, so clearing does not repeat itself.
        default:
            break;
    }
}

} // namespace NORVELL_VEXEL
