/*
 * Puts each slot's plug-in editor into an X window of the host's and carries sizes, close requests
 * and scripted input between the two. OpenEditor creates the window, has the plug-in build its
 * view inside it, and only then records the pair in `windows`, the list the other methods search.
 * Sizes travel both ways: ViewResized brings the plug-in's choice to the window, HandleEvents
 * takes the user's to the view. An entry holds a bare pointer to its slot, so CloseEditor has to
 * run before the slot goes away.
 */
#include "EditorWindows.h"

#include "HostSlot.h"
#include "HostText.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <iostream>

namespace vexel_host
{
std::unique_ptr<EditorWindows> EditorWindows::Open (const PlugInLibraryLoader& loader, std::string& error)
{
    auto display = platform::UiDisplay::Open (error);
    if (display == nullptr)
    {
        error = "--gui needs an X display to show the editor on: " + error;
        return nullptr;
    }
    return std::unique_ptr<EditorWindows> (new EditorWindows (std::move (display), loader));
}

// `driver` is built on the display the member owns, so `display` must stay declared before it:
// members are initialised in that order.
EditorWindows::EditorWindows (std::unique_ptr<platform::UiDisplay> x, const PlugInLibraryLoader& plugIn)
    : display (std::move (x)), loader (plugIn), driver (*display)
{
}

EditorWindows::Entry* EditorWindows::Find (int slot) noexcept
{
    const auto found = std::find_if (windows.begin(), windows.end(), [slot] (const Entry& e) { return e.slot->GetNumber() == slot; });
    // This points into the vector, so it holds only until an entry is added or erased.
    return found != windows.end() ? &*found : nullptr;
}

const EditorWindows::Entry* EditorWindows::Find (int slot) const noexcept
{
    return const_cast<EditorWindows*> (this)->Find (slot);
}

bool EditorWindows::HasEditor (int slot) const noexcept { return Find (slot) != nullptr; }

void EditorWindows::Place (int width, int height, int& x, int& y)
{
    const int screenWidth = display->GetScreenWidth(), screenHeight = display->GetScreenHeight();
    if (nextLeft + width <= screenWidth)
    {
        x = nextLeft;
        y = 0;
    }
    else
    {
        // On a 1920 by 1080 screen, 800 by 600 windows go to x = 0 and 808; a third would end at
        // 2416, so it cascades to 32 % 481 = 32 on both axes. The modulus keeps a cascaded window
        // on the screen, and its floor of cascadeStep keeps the divisor positive when the view is
        // larger than the screen.
        cascade = (cascade + cascadeStep) % std::max (cascadeStep, std::min (screenWidth - width, screenHeight - height) + 1);
        x = cascade;
        y = cascade;
    }
    nextLeft = x + width + windowGap;
}

bool EditorWindows::OpenEditor (HostSlot& slot, const std::string& title)
{
    const auto n = slot.GetNumber();
    if (Find (n) != nullptr)
        return true;

    // The view is put into the window, so the window comes first, as small as can be.
    auto window = std::make_unique<EditorWindow> (display->Get(), title, 0, 0, 1, 1);
    int32_t width = 0, height = 0;
    const auto result = R().OpenView (slot.process, (uintptr_t) window->GetId(), &width, &height);
    if (result != kPlugInOk || width <= 0 || height <= 0)
    {
        // A view that opened without a usable size is closed here, while `window`, its parent,
        // still exists; the return destroys the window.
        if (result == kPlugInOk)
            R().CloseView (slot.process);
        std::cout << "gui slot=" << n << " editor=none result=" << result << std::endl;
        std::cerr << "vexel-host: warning: slot " << n << ": the plug-in shows no editor";
        if (result != kPlugInOk && result != kPlugInNoView)
            std::cerr << " (its view failed to open, code " << result << ")";
        std::cerr << "; it runs without a window" << std::endl;
        return false;
    }
    int x = 0, y = 0;
    Place (width, height, x, y);
    // Size and place are set before the window is shown, so it does not appear as the 1 by 1
    // placeholder.
    window->Resize (width, height);
    window->MoveTo (x, y);
    window->Show();
    R().SettleView (slot.process, settleMilliseconds);
    std::cout << "gui slot=" << n << " window=" << HostText::Hex ((uint32_t) window->GetId()) << " x=" << x << " y=" << y
              << " width=" << width << " height=" << height << " display=" << HostText::Quote (display->GetName()) << std::endl;
    windows.push_back ({ &slot, std::move (window) });
    return true;
}

void EditorWindows::CloseEditor (HostSlot& slot)
{
    const auto found = std::find_if (windows.begin(), windows.end(), [&slot] (const Entry& e) { return e.slot == &slot; });
    if (found == windows.end())
        return;
    // The editor's own window lives inside the host's: it goes first.
    R().CloseView (slot.process);
    R().PumpMessages (1);
    windows.erase (found);
    std::cout << "gui slot=" << slot.GetNumber() << " closed" << std::endl;
}

void EditorWindows::ViewResized (int slot, int width, int height)
{
    if (auto* entry = Find (slot))
        entry->window->Resize (width, height);
}

void EditorWindows::HandleEvents()
{
    // Closing waits until the queue is empty, because CloseEditor erases from `windows`. A slot
    // listed twice does no harm: the second CloseEditor finds no entry and returns.
    std::vector<HostSlot*> closing;
    while (XPending (display->Get()) > 0)
    {
        XEvent event;
        XNextEvent (display->Get(), &event);
        const auto found = std::find_if (windows.begin(), windows.end(),
                                         [&event] (const Entry& e) { return e.window->GetId() == event.xany.window; });
        if (found == windows.end())
            continue;
        auto& entry = *found;
        if (event.type == ConfigureNotify && entry.window->Configured (event.xconfigure.width, event.xconfigure.height))
        {
            // The size goes in as the user's and comes back as the editor's: a drag to 900x700
            // that the editor answers with 880x660 shrinks the window to that. On a failure the
            // window keeps the user's size.
            int32_t width = event.xconfigure.width, height = event.xconfigure.height;
            const auto result = R().SetViewSize (entry.slot->process, &width, &height);
            std::cout << "gui slot=" << entry.slot->GetNumber() << " user-size=" << event.xconfigure.width << "x" << event.xconfigure.height
                      << " editor-size=" << width << "x" << height << " result=" << result << std::endl;
            if (result == kPlugInOk)
                entry.window->Resize (width, height);
        }
        else if (event.type == ClientMessage && entry.window->IsCloseRequest (event.xclient.message_type, event.xclient.data.l[0]))
            closing.push_back (entry.slot);
        else if (event.type == DestroyNotify)
            closing.push_back (entry.slot);
    }
    for (auto* slot : closing)
        CloseEditor (*slot);
}

bool EditorWindows::Perform (const platform::UiCommand& command, HostSlot& slot, std::string& error)
{
    auto* entry = Find (slot.GetNumber());
    if (entry == nullptr)
    {
        error = "slot " + std::to_string (slot.GetNumber()) + " has no editor window";
        return false;
    }
    // The command is copied because the caller's must keep its %d. For slot 2, "shot-%d.png"
    // becomes "shot-2.png"; only the first %d is replaced.
    platform::UiCommand performed = command;
    if (const auto at = performed.file.find ("%d"); at != std::string::npos)
        performed.file.replace (at, 2, std::to_string (slot.GetNumber()));

    auto* process = slot.process;
    // The driver runs this between steps: the display is synced first, then the plug-in gets its
    // time to respond.
    const auto settle = [this, process] {
        display->Sync();
        R().SettleView (process, settleMilliseconds);
    };
    if (! driver.Perform (performed, entry->window->GetId(), settle, error))
        return false;
    if (performed.kind == platform::UiCommand::Kind::screenshot)
        std::cout << "screenshot slot=" << slot.GetNumber() << " file=" << HostText::Quote (performed.file)
                  << " width=" << entry->window->GetWidth() << " height=" << entry->window->GetHeight() << std::endl;
    else
        std::cout << "ui slot=" << slot.GetNumber() << " " << performed.ToLine() << std::endl;
    return true;
}

} // namespace vexel_host
