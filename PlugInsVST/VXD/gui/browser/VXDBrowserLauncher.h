#pragma once

#include "FilterManagerSource.h"
#include "UIEventBrowserHost.h"

#include "VXD/commands/VXDBrowserWindowService.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace NORVELL_VEXEL
{
class AudioSamplePreviewComponent;
class VXDBrowserWindow;
class VXDPresetFilterManager;
class VXDUIEventManager;

/** Opens the browser window for the GUI event manager, and once it closes
    loads what was chosen: the project, its kit, the instrument into the
    current slot, or the sample file into the current layer. One per editor;
    the manager reaches it through its browser service. Message thread. */
class VXDBrowserLauncher : public VXDBrowserWindowService
{
public:
    static constexpr const char* title = "Please Select A File";

    /** `editorPosition` gives the editor's top-left on the screen (none: centred). */
    VXDBrowserLauncher (VXDUIEventManager& eventManager, VXDPresetFilterManager& projects, VXDPresetFilterManager& instruments,
                        std::function<std::optional<juce::Point<int>>()> editorPosition);
    ~VXDBrowserLauncher() override;

    void RunBrowserWindow (int index, int page) override;
    void CloseBrowserWindow() override;
    bool IsBrowserWindowOpen() const override { return window != nullptr; }
    void OnControllerParameter (int id, float value) override;

    VXDBrowserWindow* GetWindow() const noexcept { return window.get(); }

private:
    void Finished (bool confirmed);

    VXDUIEventManager& eventManager;
    VXDPresetFilterManager& projects;
    VXDPresetFilterManager& instruments;
    FilterManagerSource projectSource, instrumentSource;
    UIEventBrowserHost host;
    std::function<std::optional<juce::Point<int>>()> editorPosition;
    std::unique_ptr<AudioSamplePreviewComponent> preview;
    std::unique_ptr<VXDBrowserWindow> window;
};

} // namespace NORVELL_VEXEL
