#pragma once

#include "MIDIControlLabel.h"
#include "MIDIControlSlider.h"
#include "MIDIControlValueListener.h"

namespace NORVELL_STUDIO
{
/** One end of a range: a knob and the number it stands at, the label first
    (the minimum) or the knob first (the maximum). */
class MIDIControlValue final : public juce::Component, private juce::Slider::Listener
{
public:
    static constexpr int labelWidth = 37;
    static constexpr int labelHeight = 14;
    static constexpr int gap = 8;

    MIDIControlValue (MIDIControlValueListener& listener, const juce::String& componentName, bool labelFirst);
    ~MIDIControlValue() override;

    /** Sets the knob without telling anyone, and the number. */
    void SetValue (int value);
    int GetValue() const { return (int) knob.getValue(); }
    MIDIControlSlider& GetKnob() noexcept { return knob; }
    const MIDIControlLabel& GetLabel() const noexcept { return label; }

    void resized() override;

private:
    void sliderValueChanged (juce::Slider* slider) override;

    const bool labelFirst;
    MIDIControlSlider knob;
    MIDIControlLabel label;
    MIDIControlValueListener& listener;
};

} // namespace NORVELL_STUDIO
