#pragma once

#include "EditorWindow.h"
#include "PlugInLibraryLoader.h"

#include "platform/uidriver/UiCommand.h"
#include "platform/uidriver/UiDisplay.h"
#include "platform/uidriver/UiDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace vexel_host
{
class HostSlot;

/** The host's side of --gui: the connection to the X display, one window
    per slot whose plug-in shows an editor, what the display says about
    those windows (a user's resize, a request to close) and the script's UI
    commands, made at a slot's editor through the UI driver. Main thread. */
class EditorWindows
{
public:
    /** Between two steps of a UI command the plug-in takes them in for this
        long (and two rounds of the toolkit's settling at least). */
    static constexpr int settleMilliseconds = 2;
    /** Windows of several slots sit side by side, this far apart, while the screen is wide enough. */
    static constexpr int windowGap = 8;
    static constexpr int cascadeStep = 32;

    /** Null, with the reason, without an X display with XTEST to show windows
        on. The plug-in is reached through `loader` once it has loaded it. */
    static std::unique_ptr<EditorWindows> Open (const PlugInLibraryLoader& loader, std::string& error);

    const std::string& GetDisplayName() const noexcept { return display->GetName(); }

    /** Opens the slot's editor in a new window titled `title`; false, with a
        warning said, when the plug-in shows no editor. */
    bool OpenEditor (HostSlot& slot, const std::string& title);
    /** Closes the slot's editor, then its window; nothing when it has none. */
    void CloseEditor (HostSlot& slot);
    bool HasEditor (int slot) const noexcept;
    int GetOpenCount() const noexcept { return (int) windows.size(); }

    /** The plug-in announced the size of the slot's view: its window takes it. */
    void ViewResized (int slot, int width, int height);
    /** What the display said of the windows since the last call: a window
        resized by its user gives its view that size, as far as the editor
        allows (the window then takes the size the editor kept); a window its
        user closes closes its editor. */
    void HandleEvents();

    /** Performs a UI command at the slot's editor (a FILE's %d becomes the
        slot number), the plug-in settling between its steps; false with the
        reason. */
    bool Perform (const platform::UiCommand& command, HostSlot& slot, std::string& error);

private:
    struct Entry
    {
        HostSlot* slot;
        std::unique_ptr<EditorWindow> window;
    };

    EditorWindows (std::unique_ptr<platform::UiDisplay> display, const PlugInLibraryLoader& loader);
    const PlugInRoutines& R() const { return loader.Routines(); }
    Entry* Find (int slot) noexcept;
    const Entry* Find (int slot) const noexcept;
    /** Where a new window of that size goes: right of the last one while it fits, else cascaded. */
    void Place (int width, int height, int& x, int& y);

    std::unique_ptr<platform::UiDisplay> display;
    const PlugInLibraryLoader& loader;
    platform::UiDriver driver;
    std::vector<Entry> windows;
    int nextLeft = 0;
    int cascade = 0;
};

} // namespace vexel_host
