#pragma once

namespace NORVELL_VEXEL
{
/** The library browser window as the GUI event manager reaches it: the
    browser's layer implements it and hands it to the manager, which owns no
    window of its own. Message thread only. */
class VXDBrowserWindowService
{
public:
    virtual ~VXDBrowserWindowService() = default;

    /** Creates the window on `page`, runs it modally, performs the load chosen
        in it and deletes it; returns when the window has closed. `index`
        plays no part in the browser. */
    virtual void RunBrowserWindow (int index, int page) = 0;
    /** Ends a running window's modal state as a cancel would. */
    virtual void CloseBrowserWindow() = 0;
    virtual bool IsBrowserWindowOpen() const = 0;
    /** The open window follows a controller parameter (the selected
        instrument, the pad mode, the jog wheel, its push, its page). */
    virtual void OnControllerParameter (int id, float value) = 0;
};

} // namespace NORVELL_VEXEL
