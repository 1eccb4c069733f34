#pragma once

#include "FXEditorListener.h"
#include "VXDFxEditWindow.h"
#include "VXDInstrumentSlice.h"
#include "VXDMasterSlice.h"
#include "VXDReturnSlice.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJKernelListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"
#include "VXD/gui/toolbar/VXDAudioMeterTimer.h"
#include "VXD/gui/widgets/NJPanel.h"
#include "VXD/gui/widgets/VXDMuteSoloButtonHandlerOwner.h"

#include <array>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** The mixer page of the upper screen: the nineteen channel strips side by
    side, their meters fed from the engine's meter levels and falling on a
    50 ms timer, the selected drum's strip lit and following that drum's
    mirrored controls. It answers the strips' questions about their effect
    slots from the slots' parameters. Message thread only. */
class VXDMixerView : public NJPanel,
                     public VXDMuteSoloButtonHandlerOwner,
                     public FXEditorListener,
                     public NJParameterListener,
                     public NJGuiMessageListener,
                     public NJKernelListener,
                     public VXDAudioMeterTimerListener,
                     private juce::ChangeListener
{
public:
    static constexpr int stripCount = 19;
    static constexpr int meterIntervalMs = 50;
    static constexpr int slideMs = 500;
    /** The edit window's top while it is open. */
    static constexpr int windowTop = 217;
    static juce::Colour MarkColour() noexcept { return { 191, 223, 255 }; }

    explicit VXDMixerView (NJGuiInterface* gui);
    ~VXDMixerView() override;

    void SetKitPreset (NorvellPreset* kit);
    VXDSlice& GetStrip (int strip) { return *strips[(size_t) strip]; }
    VXDFxEditWindow& GetEditWindow() noexcept { return editWindow; }
    bool IsEditorOpen() const noexcept { return editorOpen; }
    bool IsWindowMoving() { return animator.isAnimating (&editWindow); }
    /** Loads the window with the strip's two slots (the returns load as strip 16). */
    void LoadFxEditor (int strip);
    /** Slides the window in (collapsing the strips, hiding the meters) or out. */
    void ShowFxEditor (bool open);
    /** The slot index an effect message gives a strip's slot: a track's own, 2 + slot on the
        returns' shared window, 3 for return 2's strip, the master's own. */
    static int GlobalSlotIndex (int strip, int slot) noexcept;
    /** Where the window rests open or closed in a view of this size. */
    static juce::Rectangle<int> WindowBounds (bool open, int width, int height) noexcept;
    /** The selected drum a parameter value names. */
    static int SelectedDrumOf (float value) noexcept;

    // FXEditorListener
    void FxParameterChanged (int strip, int slot, int column, float value) override;
    void FxTypeChosen (int strip, int slot, int kind) override;
    void OpenFxEditor (int strip, int slot) override;
    juce::String GetFxName (int strip, int slot) override;
    void SetFxBypassed (bool bypassed, int strip, int slot) override;
    bool IsFxEnabled (int strip, int slot) override;
    uint8_t GetFxType (int strip, int slot) override;

    void parameterChanged (int id, float value) override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;
    void MeterTimerTick() override;

    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    /** The strip that shows a slot of an effect message (return 2 comes as strip 16, slot 1). */
    static int StripShowing (int strip, int slot) noexcept;
    void SendFxEditorState (bool open);
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    NorvellPreset* kit = nullptr;
    std::vector<std::unique_ptr<VXDSlice>> strips;
    std::vector<NJListenerRegistration> registrations;
    std::unique_ptr<VXDAudioMeterTimer> meterTimer;
    VXDFxEditWindow editWindow;
    juce::ComponentAnimator animator;
    bool editorOpen = false;
    bool listeningToAnimator = false;
};

} // namespace NORVELL_VEXEL
