#pragma once

#include "AudioRendererPopUp.h"
#include "EditorActions.h"
#include "EditorMessageHandler.h"
#include "HWConnectPopUp.h"
#include "HiddenWords.h"
#include "NorvellAudioFilterEditor.h"
#include "NorvellEditorHost.h"
#include "VXDContentComponent.h"
#include "VXDEditorServices.h"

#include "controller/NorvellMidiManagerListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/commands/VXDEditorLink.h"
#include "VXD/gui/toolbar/VXDToolbar.h"
#include "VXD/storage/NorvellPresetFilterManagerListener.h"
#include "VXD/storage/NorvellPresetManagerListener.h"

#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
class VXDBrowserLauncher;

/** Holds the editor's processor host, made before the editor base that writes through it. */
class VXDEditorHostHolder
{
protected:
    explicit VXDEditorHostHolder (std::unique_ptr<NorvellEditorHost> host) : editorHost (std::move (host)) {}
    std::unique_ptr<NorvellEditorHost> editorHost;
};

/** The plug-in's editor: the component the host shows in its plug-in
    window, made when the window opens and deleted when it closes. It builds
    the toolbar, the content (two sliding screens around the controller's
    picture) in a viewport, the connection and render popups and the resize
    corner, carries out the views' GUI messages (EditorMessageHandler) and
    follows the controller's connection, the firmware check, the MIDI map
    preset, the controller model and the hidden typed words.

    An instance past the fourth gets a 300 x 200 editor that only says so. */
class VXDEditorComponent : private VXDEditorHostHolder,
                           public NorvellAudioFilterEditor,
                           public EditorActions,
                           public VXDEditorLink,
                           private NorvellMidiManagerListener,
                           private NorvellPresetManagerListener,
                           private NorvellPresetFilterManagerListener,
                           private NJParameterListener,
                           private juce::KeyListener,
                           private juce::MultiTimer
{
public:
    static constexpr const char* refusalText = "Too many instance of Vexel";
    static constexpr const char* viewportName = "MainWindowViewport";
    static constexpr int tooltipDelayMs = 700;
    static constexpr int modelChangeDelayMs = 100;
    /** The model change waits this long again while a loader holds the current project. */
    static constexpr int busyRetryMs = 50;
    static constexpr const char* midiModeTitle = "Switch to Vexel Mode";
    static constexpr const char* midiPortsTitle = "Warning: MIDI Ports";
    static constexpr const char* midiPortsText = "You need to turn off some MIDI connections in your sequencer software.\n\nPlease go to "
                                                 "your sequencer's MIDI settings and turn off 'Vexel Private In' and 'Vexel Private Out'";
    static constexpr const char* dontShowAgainText = "Don't show this message again";

    enum TimerId
    {
        typedWordTimer = 0,
        modelChangeTimer = 2
    };

    /** The processor's own services and host; `host` null writes through the processor. */
    VXDEditorComponent (VXDAudioProcessor& processor, const VXDEditorServices& services, std::unique_ptr<NorvellEditorHost> host = nullptr);
    ~VXDEditorComponent() override;

    bool IsActive() const noexcept { return active; }

    // The editor's own operations.
    void SetCurrentPreset (NorvellPreset* preset);
    void RefreshCurrentPreset();
    void UpdateSizeLimits();
    void ShowConnectPopup();
    void ShowMidiPortsWarning();
    void CheckControllerFirmware (int state);
    void StartFirmwareUpdate();
    void ResetTrackEcho (int track) { messages->GetPatterns().ResetTrackEcho (track); }
    bool CopyMoveSwap (int operation, int kind, int first, int second) { return messages->GetPatterns().CopyMoveSwap (operation, kind, first, second); }
    void LoadInstrumentFolder (const juce::File& folder, int track) { messages->GetLoads().LoadInstrumentFolder (folder, track); }
    /** The key handling of the hidden words; true when the key was taken. */
    bool HandleTypedKey (const juce::KeyPress& key);
    /** One tick of a timer (public so that tests run it without waiting). */
    void TimerTick (int timerId);

    // Parts, for the views' tests and the screenshots.
    VXDToolbar* GetToolbar() const noexcept { return toolbar.get(); }
    VXDContentComponent* GetContent() const noexcept { return content.get(); }
    juce::Viewport* GetViewport() const noexcept { return viewport.get(); }
    HWConnectPopUp* GetConnectPopup() const noexcept { return connectPopup.get(); }
    AudioRendererPopUp* GetRenderPopup() const noexcept { return renderPopup.get(); }
    juce::ResizableCornerComponent* GetResizer() const noexcept { return resizer.get(); }
    const juce::ComponentBoundsConstrainer& GetSizeLimits() const noexcept { return sizeLimits; }
    EditorMessageHandler* GetMessageHandler() const noexcept { return messages.get(); }
    const HiddenWords& GetHiddenWords() const noexcept { return hiddenWords; }
    NorvellPreset* GetCurrentPreset() const noexcept { return currentPreset; }

    // EditorActions.
    void ShowUpperScreen (bool open, int page) override;
    void ShowLowerScreen (bool open, int page) override;
    void ScrollToPanel() override;
    void RefreshViews() override;
    void ShowRenderHoldLine (bool shown) override;
    void SetParameter (int id, float value, EditorWrite write) override;
    float GetParameter (int id) override { return NorvellAudioFilterEditor::GetParameter (id); }
    NorvellPreset* GetShownPreset() override { return currentPreset; }

    // VXDEditorLink.
    NJParameterMessenger& GetMessenger() override { return NorvellAudioFilterEditor::GetMessenger(); }
    void RefreshCurrentPreset (int track) override;

    // NJGuiInterface, slots 11 and 12 and 31 to 36.
    using NorvellAudioFilterEditor::SetParameter;
    juce::UndoManager* GetUndoManager() override { return services.undoManager; }
    int GetSkin() override;
    int GetControllerModel() override;
    int GetRollerEffectCount() override;
    SampleEditorListener* GetSampleEditorListener() override;
    VXDPresetChunkInterface* GetPresetChunkInterface() override;

    // Listener entry points (public so that tests drive them as the senders do).
    void parameterChanged (int id, float value) override;
    void HandleNoteLearned (int target, int note) override;
    void HandleControllerParameter (int id, float value) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    void Build();
    void OnControllerState (int state);
    void HandlePresetManagerEvent (int type, int a, int b, NorvellPreset* preset) override;
    void HandleFilterManagerEvent (int type, int a, int b, NorvellPreset* preset) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override { return HandleTypedKey (key); }
    void timerCallback (int timerId) override { TimerTick (timerId); }
    void ToggleSoundDesignerFile();
    void StoreWithoutKernel (int id, float value);

    VXDAudioProcessor& processor;
    VXDEditorServices services;
    const bool active;
    NorvellPreset* currentPreset = nullptr;
    juce::ComponentBoundsConstrainer sizeLimits;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<juce::Viewport> viewport;
    std::unique_ptr<VXDToolbar> toolbar;
    std::unique_ptr<VXDContentComponent> content;
    std::unique_ptr<HWConnectPopUp> connectPopup;
    std::unique_ptr<AudioRendererPopUp> renderPopup;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;
    std::unique_ptr<EditorMessageHandler> messages;
    /** The library browser window's launcher, handed to the GUI event manager while the editor lives. */
    std::unique_ptr<VXDBrowserLauncher> browser;
    HiddenWords hiddenWords;
    std::vector<NJListenerRegistration> registrations;
    bool listening = false;
};

} // namespace NORVELL_VEXEL
