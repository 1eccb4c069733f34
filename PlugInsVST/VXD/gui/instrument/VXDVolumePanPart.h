/*
 * Declares the control strip that shows and edits one instrument's level settings. SetInstrument
 * moves the whole strip to another instrument, while the two value setters pass a normalised value
 * to a knob.
 */
#pragma once

#include "VXD/gui/widgets/VXDMixerKnob.h"
#include "VXD/gui/widgets/VXDMuteSoloButtonHandler.h"

#include <memory>

namespace NORVELL_VEXEL
{
/** The instrument's level: volume, pan, mute, solo and choke group, at the
    left edge of the instrument edit view. */
class VXDVolumePanPart : public VXDMuteSoloButtonHandler, private juce::ComboBox::Listener
{
public:
    static constexpr int width = 100;
    static constexpr int height = 150;

    VXDVolumePanPart (NJGuiInterface* gui, int instrument, int blinkTimer = 0, int instanceNumber = 0);
    ~VXDVolumePanPart() override;

    void SetInstrument (int n);
    void SetVolumeKnobValue (float value) { volume->SetNormalisedValue (value); }
    void SetPanKnobValue (float value) { pan->SetNormalisedValue (value); }

    int GetInstrument() const noexcept { return instrument; }
    VXDMixerKnob& GetVolumeKnob() noexcept { return *volume; }
    VXDMixerKnob& GetPanKnob() noexcept { return *pan; }
    juce::ComboBox& GetChokeCombo() noexcept { return chokeCombo; }

    void resized() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;

    NJGuiInterface* gui;
    // The choke group is written for this number, so it has to change together with the parameter
    // ids of the other controls.
    int instrument;
    // Made once and rebound on a change of instrument, so references from the getters hold as long
    // as the part lives.
    std::unique_ptr<VXDMixerKnob> volume, pan;
    juce::ComboBox chokeCombo { "Choke Group" };
};

} // namespace NORVELL_VEXEL
