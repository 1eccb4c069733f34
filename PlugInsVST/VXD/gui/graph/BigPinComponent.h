#pragma once

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

namespace NORVELL_VEXEL
{
class PresetGraph;

/** One modulation port in a module window: the connections that reach or
    leave it, and the amount and polarity of the chosen one. It follows the
    graph editor's connection changes (GUI message 20) and the track's
    assignable knobs where one drives the chosen amount. */
class BigPinComponent : public juce::Component,
                        private juce::ComboBox::Listener,
                        private juce::Slider::Listener,
                        private NJParameterListener,
                        private NJGuiMessageListener
{
public:
    static constexpr int width = 105, height = 59;

    BigPinComponent (PresetGraph& graph, bool input, int port, int instance, int track);
    ~BigPinComponent() override;

    void FillConnectionList();
    /** -1 disables the amount and polarity. */
    void ShowConnection (int64_t key);

    juce::ComboBox& GetConnectionList() noexcept { return connections; }
    juce::Slider& GetAmountSlider() noexcept { return amount; }
    juce::ComboBox& GetPolarityBox() noexcept { return polarity; }
    const juce::String& GetPortName() const noexcept { return portName; }

    void paint (juce::Graphics& g) override;
    void parameterChanged (int id, float value) override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;

private:
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;
    int64_t SelectedKey() const noexcept { return connections.getSelectedId() - 1; }

    PresetGraph& graph;
    bool input;
    int port, instance, track;
    juce::String portName;
    juce::Label nameLabel, amountLabel { "Amount label", "Amount" }, polarityLabel { "Pol. label", "Pol." };
    juce::ComboBox connections, polarity { "Polarity" };
    juce::Slider amount { "Amount" };
    std::array<NJListenerRegistration, 3> knobListeners;
    NJListenerRegistration changes;
};

} // namespace NORVELL_VEXEL
