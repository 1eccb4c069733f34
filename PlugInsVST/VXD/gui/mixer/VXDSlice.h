#pragma once

#include "AudioMeter.h"
#include "VXDDoubleClickableLabel.h"
#include "VXDFXButton.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"
#include "VXD/gui/widgets/VXDMixerKnob.h"
#include "VXD/gui/widgets/VXDMixerVolumeSlider.h"
#include "VXD/gui/widgets/VXDMuteSoloButtonHandler.h"

#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
class FXSelectorListener;
class NorvellPreset;

/** One channel strip of the mixer: volume fader, stereo meter, number and
    name labels and the effect slot buttons; the track strips add pan,
    sends, routing and mute and solo. It places its controls, refreshes
    them from the kit and the slots, and hands effect button clicks to the
    mixer view. Message thread only. */
class VXDSlice : public VXDMuteSoloButtonHandler, public juce::Button::Listener, public juce::DragAndDropContainer, public NJGuiMessageListener
{
public:
    static constexpr double faderSkew = 1.7;

    VXDSlice (NJGuiInterface* gui, FXSelectorListener* selector, int strip, int slotCount);
    ~VXDSlice() override;

    virtual void Refresh (NorvellPreset* kit);
    virtual void SetCollapsed();

    void SetVolume (float value);
    void SetMeterLevels (int8_t leftDb, int8_t rightDb);
    void DecayMeters();
    void SetMetersVisible (bool visible);
    void SetSelected (bool selected);

    bool IsCollapsed() const noexcept { return collapsed; }
    bool IsSelected() const noexcept { return selected; }
    int GetSlotCount() const noexcept { return slotCount; }
    VXDFXButton& GetEffectButton (int slot) { return *effectButtons[(size_t) slot]; }
    VXDMixerVolumeSlider& GetFader() noexcept { return fader; }
    AudioMeter& GetMeter (int side) noexcept { return side == 0 ? leftMeter : rightMeter; }
    VXDDoubleClickableLabel& GetNameLabel() noexcept { return nameLabel; }
    VXDDoubleClickableLabel& GetNumberLabel() noexcept { return numberLabel; }
    VXDMixerKnob* GetPanKnob() noexcept { return panKnob.get(); }

    void buttonClicked (juce::Button*) override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;
    void parameterChanged (int id, float value) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** The background for the strip's state (returns and master have no selected look). */
    virtual const juce::Image& Background() const;
    FXSelectorListener* GetSelector() const noexcept { return selector; }
    NorvellPreset* GetKit() const noexcept { return kit; }
    juce::Image normalBackground, selectedBackground, collapsedBackground, collapsedSelectedBackground;

private:
    FXSelectorListener* selector;
    NorvellPreset* kit = nullptr;
    uint8_t slotCount;
    bool collapsed = false;
    bool selected = false;

    VXDMixerVolumeSlider fader;
    AudioMeter leftMeter, rightMeter;
    VXDDoubleClickableLabel numberLabel, nameLabel;
    std::unique_ptr<VXDMixerKnob> panKnob;
    std::vector<std::unique_ptr<VXDFXButton>> effectButtons;
    std::vector<NJListenerRegistration> registrations;
};

} // namespace NORVELL_VEXEL
