#pragma once

#include "VXDSection.h"
#include "VXDTransportSection.h"

#include "VXD/commands/NJKernelListener.h"
#include "VXD/gui/shell/UIEventSender.h"
#include "VXD/gui/views/common/ViewRegistrations.h"
#include "VXD/gui/widgets/NJSwitchButton.h"
#include "VXD/gui/widgets/VXDEncoder.h"

#include <memory>

namespace NORVELL_VEXEL
{
class VXDTimer;

/** The tempo knob and the TAP key, with the transport section inside: the
    knob sets the tempo (3114) or, in shift mode, nudges it (3824); TAP taps
    the tempo or, in shift mode, toggles the metronome. While the host's
    tempo is followed (3017) the knob is disabled. */
class VXDMainSection : public UIEventSender,
                       public VXDSection,
                       public juce::Button::Listener,
                       public NJParameterListener,
                       public NJKernelListener,
                       public juce::Slider::Listener
{
public:
    VXDMainSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance, int model);
    ~VXDMainSection() override;

    void Refresh() override;
    void EnableTempoKnob (bool on);

    VXDTransportSection* GetTransportSection() const noexcept { return transport.get(); }
    VXDEncoder& GetTempoKnob() noexcept { return tempoKnob; }
    NJSwitchButton& GetTapButton() noexcept { return *tap; }
    int GetModel() const noexcept { return model; }

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void parameterChanged (int id, float value) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;
    void resized() override;

private:
    const int model;
    std::unique_ptr<VXDTransportSection> transport;
    VXDEncoder tempoKnob;
    std::unique_ptr<NJSwitchButton> tap;
    float lastKnobValue = 0.5f;
    ViewRegistrations registrations;
};

/** The full-size controller's tempo knob, TAP key and transport. */
class VXDVexelMainSection : public VXDMainSection
{
public:
    VXDVexelMainSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance) : VXDMainSection (gui, blinkTimer, instance, 0) {}
};

/** The small controller's: its TAP key is hidden. */
class VXDVexelMiniMainSection : public VXDMainSection
{
public:
    VXDVexelMiniMainSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance) : VXDMainSection (gui, blinkTimer, instance, 1) {}
};

/** The main section of the editor's controller model (null for a model other than 0 and 1). */
std::unique_ptr<VXDMainSection> CreateMainSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance);

} // namespace NORVELL_VEXEL
