#pragma once

#include "VXDAssignedParameterKnob.h"

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"
#include "VXD/gui/widgets/VXDLcdTextButton.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
class VXDPreset;

/** The six assignable knobs of an instrument, shown for every generator,
    with their captions; in sound-designer mode the captions are edited by a
    double-click and each knob has an "Assign" button (GUI message 14). */
class VXDAnalogPart : public juce::Component,
                      private juce::Button::Listener,
                      private juce::Label::Listener,
                      public NJParameterListener
{
public:
    static constexpr int knobCount = 6;

    VXDAnalogPart (NJGuiInterface* gui, VXDPreset* kitPreset);
    ~VXDAnalogPart() override;

    void SetInstrument (int n);
    void SetKitPreset (VXDPreset* preset);
    int GetInstrument() const noexcept { return instrument; }

    VXDAssignedParameterKnob& GetKnob (int k) noexcept { return *knobs[(size_t) k]; }
    juce::Label& GetCaption (int k) noexcept { return *captions[(size_t) k]; }
    VXDLcdTextButton& GetAssignButton (int k) noexcept { return *assignButtons[(size_t) k]; }

    /** Calls for the knob swaps of sound-designer mode (knob, other knob); none by default. */
    void SetSwapHandler (VXDAssignedParameterKnob::SwapHandler handler);

    void parameterChanged (int id, float value) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;
    void ShowCaptions();

    NJGuiInterface* gui;
    VXDPreset* kitPreset;
    int instrument = 0;
    std::array<std::unique_ptr<VXDAssignedParameterKnob>, knobCount> knobs;
    std::array<std::unique_ptr<juce::Label>, knobCount> captions;
    std::array<std::unique_ptr<VXDLcdTextButton>, knobCount> assignButtons;
    std::array<NJListenerRegistration, knobCount> motionRegistrations;
};

} // namespace NORVELL_VEXEL
