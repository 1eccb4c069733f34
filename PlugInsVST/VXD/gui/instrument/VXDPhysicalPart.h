#pragma once

#include "VXD/gui/widgets/VXDLcdTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class VXDPreset;

/** The recorded values of a physical-model instrument (sound-designer
    mode): how many values of its first and second model parameter were
    recorded, which values (1 to 128) they are, and the folder that holds
    the recordings. The values live in track attributes of the kit. */
class VXDPhysicalPart : public juce::Component, private juce::Button::Listener, private juce::Slider::Listener
{
public:
    static constexpr int slotCount = 6;

    explicit VXDPhysicalPart (NJGuiInterface* gui);
    ~VXDPhysicalPart() override;

    void SetInstrument (int n) noexcept { instrument = n; }
    int GetInstrument() const noexcept { return instrument; }
    void SetKitPreset (VXDPreset* preset);
    void Refresh();

    juce::Slider& GetCountSlider (int parameter) noexcept { return counts[(size_t) parameter]; }
    juce::Slider& GetValueSlider (int parameter, int slot) noexcept { return values[(size_t) (parameter * slotCount + slot)]; }
    VXDLcdTextButton& GetRootButton() noexcept { return rootButton; }

    void resized() override;

    /** A count moved to c: written, shown, and the values from c on forgotten. */
    void CountChanged (int parameter, int count);
    /** A value slider released at x. */
    void ValueChosen (int parameter, int slot, int value);

private:
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    NJGuiInterface* gui;
    VXDPreset* kitPreset = nullptr;
    int instrument = 0;
    VXDLcdTextButton rootButton { "Select Root", 0 };
    juce::Label firstLabel { {}, "First parameter recorded values" };
    juce::Label secondLabel { {}, "Second parameter recorded values" };
    std::array<juce::Slider, 2> counts;
    std::array<juce::Slider, 2 * slotCount> values;
};

} // namespace NORVELL_VEXEL
