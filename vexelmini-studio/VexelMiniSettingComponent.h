#pragma once

#include "LnkManagerListener.h"
#include "VexelMiniCtrlPickerComponent.h"
#include "VexelMiniGlobalParametersComponent.h"
#include "VexelMiniItemSettingsComponent.h"
#include "VexelMiniLnkManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace NORVELL_MINI
{
/** The one view of the program: the picture of the controller, the item
    editor in its tabs and the global editor, over the link with its model.
    It starts the search when built, reads the controller's settings once it
    is found (or says it is missing), shows the item clicked or reported,
    and carries out the menu's commands: open and save a settings file,
    store, reset, connect. */
class VexelMiniSettingComponent : public juce::Component,
                                  public juce::ActionListener,
                                  public LnkManagerListener,
                                  private juce::AsyncUpdater
{
public:
    static constexpr int viewWidth = 1063;
    static constexpr int pictureTop = 160;
    static constexpr int editorAreaHeight = 200;
    static constexpr int tabBarDepthHidden = 1;
    static constexpr int tabBarDepthShown = 30;
    static constexpr juce::uint32 tabColour = 0xfff0f0f0;
    static constexpr const char* loadTitle = "Please select the settings file you want to load...";
    static constexpr const char* saveTitle = "Please select the settings file where to save...";
    static constexpr const char* missingTitle = "Connection Problem";
    static constexpr const char* missingText =
        "The Controller has not been detected. Please make sure that VexelMini is connected and is in MIDI mode.";

    explicit VexelMiniSettingComponent (NORVELL_VEXEL::MidiPortSystem& ports = NORVELL_VEXEL::MidiPortSystem::GetDefault(),
                                        VexelMiniLnkManager::Clock clock = {});
    ~VexelMiniSettingComponent() override;

    void OnLnkManagerEvent (int event, int a, int b, int c) override;
    void actionListenerCallback (const juce::String& message) override;

    /** Asks for a file, then reads it and sends it to the controller. */
    void LoadSettings();
    /** Asks for a name, then writes the model there as a ".vxmini" file. */
    void SaveSettings();
    /** A file read into the model and sent, as a chosen one is; a damaged file is refused with its reason. */
    juce::Result LoadSettingsFrom (const juce::File& file);
    /** The model written as `file` with its extension made ".vxmini". */
    juce::Result SaveSettingsTo (const juce::File& file);

    bool Store() { return link.Store(); }
    bool Reset() { return link.Reset(); }
    void Connect() { link.Connect(); }
    bool IsConnected() const noexcept { return link.IsConnected(); }
    bool ReadAllFromController() { return link.RequestAllSettings(); }

    void ShowItem();
    void RefreshGlobals() { globalEditor.Update(); }
    /** Runs what waits for the asynchronous update now (a test's or a script's turn of the loop does it too). */
    void RunPendingActions() { handleUpdateNowIfNeeded(); }

    void resized() override;
    void paint (juce::Graphics& g) override;

    int GetCurrentItem() const noexcept { return currentItem; }
    VexelMiniLnkManager& GetLink() noexcept { return link; }
    VexelMiniCtrlPickerComponent& GetPicture() noexcept { return picture; }
    VexelMiniItemSettingsComponent& GetItemEditor (int index) noexcept { return *itemEditors[(size_t) index]; }
    VexelMiniGlobalParametersComponent& GetGlobalEditor() noexcept { return globalEditor; }
    juce::TabbedComponent& GetItemTabs() noexcept { return itemTabs; }
    juce::TabbedComponent& GetGlobalTabs() noexcept { return globalTabs; }

private:
    enum PendingAction
    {
        readController = 1, // read it, or say it is missing
        sendLoaded = 2      // send the loaded file, then read it back
    };

    void handleAsyncUpdate() override;
    void BuildItemNames();
    void Warn (const juce::String& title, const juce::String& message);

    std::map<int, juce::String> itemNames;
    int currentItem = -1;
    VexelMiniLnkManager link;
    // Flags, so a connection that arrives before a loaded file's transfer ran keeps the transfer.
    int pendingActions = 0;
    VexelMiniCtrlPickerComponent picture;
    std::array<std::unique_ptr<VexelMiniItemSettingsComponent>, 3> itemEditors;
    juce::TabbedComponent itemTabs { juce::TabbedButtonBar::TabsAtLeft };
    VexelMiniGlobalParametersComponent globalEditor { link };
    juce::TabbedComponent globalTabs { juce::TabbedButtonBar::TabsAtLeft };
};

} // namespace NORVELL_MINI
