#pragma once

#include "VXD/gui/widgets/VXDMixerKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The instrument's filter: its type (low, band or high pass), cutoff and
    resonance, at the right edge of the instrument edit view. */
class VXDFilterPart : public juce::Component, private juce::ComboBox::Listener
{
public:
    static constexpr int width = 71;
    static constexpr int height = 151;

    VXDFilterPart (NJGuiInterface* gui, int instrument);
    ~VXDFilterPart() override;

    /** Filter type index 0 to 2 shown without notification; the knobs move to n's parameters. */
    void SetInstrument (int n, int filterTypeIndex);
    void SetCutoffKnobValue (float value);
    void SetResonanceKnobValue (float value);

    int GetInstrument() const noexcept { return instrument; }
    juce::ComboBox& GetTypeCombo() noexcept { return typeCombo; }
    VXDMixerKnob& GetCutoffKnob() noexcept { return *cutoff; }
    VXDMixerKnob& GetResonanceKnob() noexcept { return *resonance; }

    void resized() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;

    NJGuiInterface* gui;
    int instrument;
    juce::ComboBox typeCombo { "Filter Type" };
    std::unique_ptr<VXDMixerKnob> cutoff, resonance;
};

} // namespace NORVELL_VEXEL
