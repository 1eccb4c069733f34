#pragma once

#include "controller/NorvellMidiManagerListener.h"

namespace NORVELL_VEXEL
{
class NorvellMidiManager;
class VXDUIEventManager;

/** Hands the controller's jog wheel, its push, the selected instrument and
    the browser page on to the library browser window, so the wheel scrolls
    and picks in the browser; a push or a page change opens the window. It
    hears the kernel's echoes through the MIDI manager and every value the
    GUI event manager stores. One per instance, made by the GUI event manager
    and living as long as it does. Message thread only. */
class VXDWheelHandler : public NorvellMidiManagerListener
{
public:
    VXDWheelHandler (VXDUIEventManager& eventManager, NorvellMidiManager& midiManager);
    ~VXDWheelHandler() override;

    VXDWheelHandler (const VXDWheelHandler&) = delete;
    VXDWheelHandler& operator= (const VXDWheelHandler&) = delete;

    void HandleControllerParameter (int id, float value) override;

private:
    /** Clears "browser prepared" as the manager writes parameters: stored and sent. */
    void ClearBrowserPrepared();

    VXDUIEventManager& eventManager;
    NorvellMidiManager& midiManager;
};

} // namespace NORVELL_VEXEL
