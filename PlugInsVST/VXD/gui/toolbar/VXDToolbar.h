#pragma once

#include "VXDAudioMeterTimer.h"
#include "VXDClickComp.h"
#include "VXDCpuLevel.h"
#include "VXDHostComp.h"
#include "VXDLimiterComp.h"
#include "VXDMidiMonitor.h"
#include "VXDProjectName.h"
#include "VXDTempoLabel.h"
#include "VXDToolbarAudioMeter.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJKernelListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"
#include "VXD/gui/widgets/VXDSwitchButton.h"
#include "VXD/storage/NorvellPresetFilterManagerListener.h"

#include <functional>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
class VXDPresetFilterManager;
class VXDPresetManager;
class VXDUIEventManager;

/** The strip across the top of the editor: the project menus, the current
    project's name (with a bar while a project is loaded, imported or
    exported), the metronome, the tempo of an instance that runs its own
    transport, the three screen buttons, the host-sync switches, the
    controller connection, the CPU gauge, the MIDI clock lamps, the output
    meters and the soft clip with its clip lamps. */
class VXDToolbar : public juce::Component,
                   private juce::Button::Listener,
                   private NorvellPresetFilterManagerListener,
                   private NJGuiMessageListener,
                   private NJParameterListener,
                   private NJKernelListener,
                   public VXDAudioMeterTimerListener
{
public:
    // Kernel event sub-kinds the toolbar hears.
    static constexpr int meterEvent = 23;
    static constexpr int clockBeatEvent = 46;
    static constexpr int lightEvent = 2;

    struct Services
    {
        NJGuiInterface* gui = nullptr;
        VXDPresetFilterManager* filterManager = nullptr;
        VXDPresetManager* presetManager = nullptr;
        VXDUIEventManager* eventManager = nullptr;
        VXDCpuLevel::LoadSource cpuLoad;
        /** The connection button's action (the editor's connect popup). */
        std::function<void()> showConnectPopup;
    };

    explicit VXDToolbar (Services services);
    ~VXDToolbar() override;

    void RefreshProjectName();
    void RefreshTempoText();
    void ShowLoadMenu();
    void ShowSaveMenu();

    float GetProgress() const noexcept { return progress; }
    juce::Component* GetSaveAsPanel() const noexcept { return saveAsPanel.get(); }
    VXDSwitchButton& GetScreenButton (int index) noexcept { return *screenButtons[(size_t) index]; }
    VXDSwitchButton& GetLoadButton() noexcept { return loadButton; }
    VXDSwitchButton& GetSaveButton() noexcept { return saveButton; }
    VXDSwitchButton& GetConnectButton() noexcept { return connectButton; }
    VXDProjectName& GetProjectName() noexcept { return projectName; }
    VXDTempoLabel& GetTempoLabel() noexcept { return tempoLabel; }
    VXDToolbarAudioMeter& GetMeter (bool right) noexcept { return right ? meterRight : meterLeft; }
    VXDMidiMonitor& GetMonitor (bool out) noexcept { return out ? monitorOut : monitorIn; }
    VXDLimiterComp& GetLimiter() noexcept { return limiterComp; }
    VXDClickComp& GetClick() noexcept { return clickComp; }
    VXDHostComp& GetHost() noexcept { return hostComp; }
    VXDCpuLevel& GetCpuLevel() noexcept { return cpuLevel; }
    bool HasOwnTransport() const noexcept { return ownTransport; }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    // Listener entry points (public so that tests drive them as the messenger does).
    void guiMessageReceived (int type, NJGuiMessage* message) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;
    void parameterChanged (int id, float value) override;
    void MeterTimerTick() override;

private:
    void buttonClicked (juce::Button*) override;
    void HandleFilterManagerEvent (int type, int a, int b, NorvellPreset* preset) override;
    void SendSlide (int screen, int open);
    void LightScreenButton (int index);
    void OpenSaveAsPanel (bool prepare);
    juce::String CurrentProjectName();

    Services services;
    NJGuiInterface* gui;
    bool ownTransport;
    juce::Image background;
    float progress = -1.0f;
    VXDToolbarAudioMeter meterLeft, meterRight;
    std::vector<std::unique_ptr<VXDSwitchButton>> screenButtons;
    VXDLimiterComp limiterComp;
    VXDClickComp clickComp;
    VXDHostComp hostComp;
    VXDSwitchButton loadButton, saveButton;
    VXDCpuLevel cpuLevel;
    VXDMidiMonitor monitorIn, monitorOut;
    VXDProjectName projectName;
    VXDTempoLabel tempoLabel;
    VXDSwitchButton connectButton;
    std::unique_ptr<juce::Component> saveAsPanel;
    std::unique_ptr<VXDAudioMeterTimer> meterTimer;
    std::vector<NJListenerRegistration> registrations;
};

} // namespace NORVELL_VEXEL
