/*
 * Wraps the browser content in a resizable modal window and reports once how it ended. RunModal
 * restores position and pages, shows the window and returns at once. A button or Close ends the
 * modal state, and the later callback reaches Finish, which saves the settings and passes on
 * whether "Open" was used.
 */
#include "VXDBrowserWindow.h"

#include "BrowserParameterIds.h"

namespace NORVELL_VEXEL
{
namespace P = BrowserParameterIds;

VXDBrowserWindow::VXDBrowserWindow (const juce::String& title, juce::Colour background, const ContentComponent::Services& services,
                                    int page, std::function<void (int, float)> set)
    : juce::ResizableWindow (title, background, true), setParameter (std::move (set))
{
    setContentOwned (new ContentComponent (title, services, *this, page), false);
    setResizable (true, true);
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
}

VXDBrowserWindow::~VXDBrowserWindow()
{
    // Never deleted inside its modal state: the launcher ends it first.
    if (isCurrentlyModal (false))
        exitModalState (0);
    // Deletes the content while the window, which listens to its buttons, is still whole.
    clearContentComponent();
}

void VXDBrowserWindow::RunModal (int x, int y, int width, int height, std::function<void (bool)> whenFinished)
{
    onFinished = std::move (whenFinished);
    if (height < 1)
        height = minHeight;
    auto& settings = GetContent().GetSettings();
    const juce::String saved = settings.Exists() ? settings.GetWindowPosition() : juce::String();
    // A usable saved state wins over the arguments, which apply only when there is none or it
    // cannot be restored.
    if (saved.isEmpty() || ! restoreWindowStateFromString (saved))
    {
        if (width < 1)
            width = minWidth;
        if (x < 0)
            centreWithSize (width, height);
        else
            setBounds (x, y, width, height);
    }
    GetContent().RestorePageStates();
    setVisible (true);
    toFront (true);
    // The safe pointer covers a window deleted before the callback arrives. The last argument,
    // false, leaves deletion to the owner.
    enterModalState (true, juce::ModalCallbackFunction::create ([safe = juce::Component::SafePointer<VXDBrowserWindow> (this)] (int result) {
                         if (safe != nullptr)
                             safe->Finish (result);
                     }),
                     false);
}

void VXDBrowserWindow::Finish (int result)
{
    if (finished)
        return;
    finished = true;
    // Cancelling saves too. Page states and position must both be in the settings before Save()
    // writes them.
    GetContent().SaveBrowserProperties();
    GetContent().GetSettings().SetWindowPosition (getWindowStateAsString());
    GetContent().GetSettings().Save();
    setVisible (false);
    // Moved to a local first, so the member no longer holds the callback while it runs.
    if (auto done = std::move (onFinished))
        done (result != 0);
}

void VXDBrowserWindow::Close()
{
    if (isCurrentlyModal (false))
        exitModalState (0);
}

void VXDBrowserWindow::buttonClicked (juce::Button* button)
{
    const bool open = button == &GetContent().GetOpenButton();
    if (! open && button != &GetContent().GetCancelButton())
        return;
    // Sent for both buttons, before the modal state ends.
    if (setParameter)
        setParameter (P::browserPrepared, 1.0f);
    exitModalState (open ? 1 : 0);
}

} // namespace NORVELL_VEXEL
