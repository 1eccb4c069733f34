/*
 * Runs one browser window at a time and carries out its result. RunBrowserWindow clears what an
 * earlier audition left, builds the preview and the window, and returns while the window is still
 * open. When the window ends, its callback posts Finished, which reads the choice, restores
 * auditioned samples, performs one load or restore and then deletes both objects. The window holds
 * references to the preview and the host, so it has to be deleted first.
 */
#include "VXDBrowserLauncher.h"

#include "AudioSamplePreviewComponent.h"
#include "BrowserLaunchPlan.h"
#include "BrowserParameterIds.h"
#include "VXDBrowserWindow.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/gui/shell/VXDDialogLookAndFeel.h"
#include "VXD/storage/VXDPresetFilterManager.h"

#include <cstdio>

namespace NORVELL_VEXEL
{
namespace P = BrowserParameterIds;
using Plan = BrowserLaunchPlan;

VXDBrowserLauncher::VXDBrowserLauncher (VXDUIEventManager& manager, VXDPresetFilterManager& projectManager,
                                        VXDPresetFilterManager& instrumentManager,
                                        std::function<std::optional<juce::Point<int>>()> position)
    : eventManager (manager),
      projects (projectManager),
      instruments (instrumentManager),
      projectSource (projectManager),
      instrumentSource (instrumentManager),
      host (manager, projectManager),
      editorPosition (std::move (position))
{
}

VXDBrowserLauncher::~VXDBrowserLauncher()
{
    if (window != nullptr)
        window->Close();
    // The window goes before the preview its disk page refers to. The modal callback comes later
    // and finds the window gone, so nothing is loaded or saved on this path.
    window.reset();
    preview.reset();
}

// The index is ignored. A second call does nothing until Finished has deleted the previous window,
// not merely until that one is hidden.
void VXDBrowserLauncher::RunBrowserWindow (int, int page)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (window != nullptr)
        return;
    host.ForgetAudition();
    projects.DeletePreviewCopy();
    eventManager.SetParameter (P::browserOpen, 1.0f, false, true, false, false, false, false, false);
    // Set before the window exists, so an echo arriving now is dropped. The content takes a
    // message naming its current page as a request to cancel.
    eventManager.SetParameter (P::jogWheelMode, (float) page, false, true, false, false, false, false, false);
    // Turns the 0 to 1 parameter into a slot from 0 to 15, rounded to nearest: 0.2 gives 3.0 +
    // 0.5, cut to 3.
    const int slot = juce::jlimit (0, 15, (int) (eventManager.GetParameter (P::selectedDrum) * 15.0f + 0.5f));
    preview = std::make_unique<AudioSamplePreviewComponent> (host, slot);

    VXDBrowserContentComponent::Services services;
    services.projects = &projectSource;
    services.instruments = &instrumentSource;
    services.host = &host;
    services.preview = preview.get();
    services.instrumentPreview = &host;
    if (auto* folders = NorvellFindFolder::GetInstance())
        services.settingsFile = folders->GetSampleBrowserPrefsFile();
    window = std::make_unique<VXDBrowserWindow> (title, juce::Colours::white, services, page,
                                                 [this] (int id, float value) { host.SetParameter (id, value); });
    // Opaque: without a compositing window manager a see-through window shows black.
    window->setOpaque (true);
    window->setLookAndFeel (VXDDialogLookAndFeel::GetInstance());
    const auto at = editorPosition ? editorPosition() : std::nullopt;
    std::printf ("browser opened page=%d\n", page);
    std::fflush (stdout);
    // Without an editor position, x = -1 asks for centring; the zero sizes ask for the window's
    // minimum. A saved position takes precedence over both.
    window->RunModal (at ? at->x : -1, at ? at->y : -1, 0, 0, [this] (bool confirmed) {
        // The window's own callback: it is deleted once this message has returned.
        juce::MessageManager::callAsync ([this, confirmed] { Finished (confirmed); });
    });
}

void VXDBrowserLauncher::Finished (bool confirmed)
{
    if (window == nullptr)
        return;
    eventManager.SetParameter (P::browserOpen, 0.0f, false, true, false, false, false, false, false);
    // Page, index and file are read while the window still exists; it is deleted at the end of
    // this method.
    const int page = window->GetContent().GetCurrentPage();
    const int index = window->GetSelectedItemIndex();
    const juce::File file = window->GetSelectedFile();
    std::printf ("browser closed page=%d confirmed=%d index=%d file=\"%s\"\n", page, confirmed ? 1 : 0, index,
                 file.getFullPathName().toRawUTF8());
    std::fflush (stdout);
    // Layers an in-patch preview changed get their own samples back, whichever page the window ended on.
    host.ReloadPendingSamples();
    // Read after the sample reload and before the switch, so a load chosen below is applied last
    // and is not overwritten by the restore.
    const int previewIndex = host.GetAuditionedItem();
    switch (Plan::After (page, confirmed, index, previewIndex, file != juce::File()))
    {
        // Project and kit rows index the same list; the first argument, 1 or 2, tells the two
        // loads apart.
        case Plan::Action::loadProject: eventManager.LoadPreset (1, index, &projects, false); break;
        case Plan::Action::loadKit: eventManager.LoadPreset (2, index, &projects, false); break;
        case Plan::Action::loadInstrument:
            eventManager.LoadInstrumentFromLibrary (index, juce::jlimit (0, 15, (int) (eventManager.GetParameter (P::selectedDrum) * 15.0f + 0.5f)),
                                                    &instruments, false);
            break;
        case Plan::Action::restoreInstrument:
            // A negative index means nothing was auditioned, so there is nothing to put back.
            if (previewIndex >= 0)
                eventManager.WaitAndRestoreInstrument();
            break;
        case Plan::Action::loadSample: eventManager.LoadFile (file); break;
        case Plan::Action::none: break;
    }
    if (preview != nullptr)
        preview->StopPreview();
    window.reset();
    preview.reset();
}

// Ends the modal state with the cancel result. The window counts as open until Finished has run.
void VXDBrowserLauncher::CloseBrowserWindow()
{
    if (window != nullptr)
        window->Close();
}

void VXDBrowserLauncher::OnControllerParameter (int id, float value)
{
    if (window != nullptr)
        window->OnControllerParameter (id, value);
}

} // namespace NORVELL_VEXEL
