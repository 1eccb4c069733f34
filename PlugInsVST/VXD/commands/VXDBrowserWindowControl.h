#pragma once

namespace NORVELL_VEXEL
{
class VXDBrowserWindowService;
struct VXDUIEventParts;

/** The library browser window as the GUI event manager opens and closes it:
    the browser's layer hands its service over, and a window asked for opens
    from a timer, never inside the caller's callback (it runs a modal loop).
    Message thread. */
class VXDBrowserWindowControl
{
public:
    static constexpr int browserOpenMs = 10;

    explicit VXDBrowserWindowControl (VXDUIEventParts& instanceParts) noexcept : parts (instanceParts) {}

    /** The browser's layer (not owned); null: there is no browser window. */
    void SetService (VXDBrowserWindowService* service) noexcept { browserWindows = service; }
    VXDBrowserWindowService* GetService() const noexcept { return browserWindows; }
    /** Runs the browser window on `page` until it closes; nothing while one is open or without a browser. */
    void Open (int index, int page);
    /** Ends an open window's modal state as a cancel would. */
    void Close();
    /** The open window, or null; with `open` and none open, one opens 10 ms
        later on the page of the jog-wheel mode. */
    VXDBrowserWindowService* Get (bool open);
    /** The opening timer's end: the window opens unless one is open already. */
    void OpenWhenAsked();

private:
    VXDUIEventParts& parts;
    VXDBrowserWindowService* browserWindows = nullptr;
};

} // namespace NORVELL_VEXEL
