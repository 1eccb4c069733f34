#pragma once

#include "FileBasedMidiControlTemplate.h"
#include "GUIControlListener.h"
#include "KnobParametersTabbedComponent.h"
#include "MidiControlHWMapper.h"
#include "PadParametersTabbedComponent.h"
#include "SwitchParametersTabbedComponent.h"
#include "TouchPadTabbedComponent.h"
#include "VexelHWCtrlPickerComponent.h"

#include "studio-common/VXDAboutPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace NORVELL_STUDIO
{
/** The program's one view: the controller's picture, under it the editor of
    the selected control, the menus, and the link to the controller. It
    routes every selection, clicked on the picture or made on the controller,
    to the editor of the control's kind, and follows the link: the "Not
    Connected" veil until the controller answers in its MIDI controller
    mode, a prompt to update old firmware, a prompt to switch a controller in
    its drum-machine mode, only the update for a controller in its loader.

    The link calls from the MIDI input thread: every event is posted to the
    message thread and handled there. */
class VXDHWSettingComponent final : public juce::Component,
                                    public GUIControlListener,
                                    public NORVELL_VEXEL::VXDHWManagerListener,
                                    public juce::MenuBarModel,
                                    private juce::MultiTimer,
                                    private juce::ChangeListener
{
public:
    static constexpr int viewWidth = 819;
    static constexpr int viewHeight = 706;
    static constexpr int promptDelayMs = 50;
    static constexpr const char* notConnectedText = "Not Connected";

    enum PromptTimer
    {
        switchModeTimer = 0,
        updatePromptTimer = 1,
    };

    /** How the view runs its modal parts and ends the program; tests replace them. */
    struct Settings
    {
        /** Progress windows for the transfers and the calibration's window. */
        bool windows = true;
        /** Asks the application to quit (after a firmware update). */
        std::function<void()> quit;
        /** The link's time base; null takes the toolkit's. */
        NORVELL_VEXEL::VXDHWLinkTimers* timers = nullptr;
    };

    VXDHWSettingComponent (NORVELL_VEXEL::VXDMidiInputs& hub, Settings settings);
    ~VXDHWSettingComponent() override;

    // GUIControlListener
    void ControlSelected (int index, int kind) override;
    // VXDHWManagerListener (any thread)
    void HandleHardwareEvent (int event, int a, int b, const NORVELL_VEXEL::VXDHWMidiMessage* message) override;
    // juce::MenuBarModel
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int index, const juce::String& name) override;
    /** Posts the item's action: it runs once the menu has closed, so a
        modal box or window it opens never sits under a menu. */
    void menuItemSelected (int itemId, int menuIndex) override;
    /** The item's action, now. */
    void PerformMenuItem (int itemId, int menuIndex);

    void RunPadCalibration();
    void UpdateController();
    /** Writes the template and sends it; the outcome is shown. */
    NORVELL_VEXEL::VXDTemplateSender::Outcome SendTemplate();

    bool IsConnected() const noexcept { return connected; }
    bool IsUpdateOnly() const noexcept { return updateOnly; }
    FileBasedMidiControlTemplate& GetDocument() noexcept { return document; }
    MidiControlHWMapper& GetMapper() noexcept { return *mapper; }
    VexelHWCtrlPickerComponent& GetPicture() noexcept { return picture; }
    VXDAboutPanel& GetAbout() noexcept { return about; }
    /** The editor of a kind (0 to 3). */
    ControlParametersTabbedComponent& GetEditor (int kind) noexcept;
    HWControl* GetShownControl() const noexcept { return shownControl; }

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

private:
    void HandleEventOnMessageThread (int event, int b);
    void timerCallback (int timerId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void ShowInEditor (HWControl& control, int kind);

    const Settings settings;
    std::unique_ptr<MidiControlHWMapper> mapper;
    FileBasedMidiControlTemplate document;
    SwitchParametersTabbedComponent switchEditor { document };
    KnobParametersTabbedComponent knobEditor { document };
    PadParametersTabbedComponent padEditor { document };
    TouchPadTabbedComponent touchPadEditor { document };
    juce::Image background;
    VexelHWCtrlPickerComponent picture;
    VXDAboutPanel about;
    HWControl* shownControl = nullptr;
    bool connected = false;
    bool updateOnly = false;
};

} // namespace NORVELL_STUDIO
