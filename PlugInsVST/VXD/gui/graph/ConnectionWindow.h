#pragma once

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

namespace NORVELL_VEXEL
{
class ConnectorComponent;
class NJGuiInterface;
class PresetGraph;

/** Edits the amount and polarity of one connection. It keeps copies of
    its wire's track, key and description, never the wire itself, and
    follows the track's assignable knobs where one drives this amount. */
class ConnectionPanel : public juce::Component,
                        private juce::Slider::Listener,
                        private juce::ComboBox::Listener,
                        private NJParameterListener
{
public:
    ConnectionPanel (PresetGraph& graph, const ConnectorComponent& wire);
    ~ConnectionPanel() override;

    juce::Slider& GetAmountSlider() noexcept { return amount; }
    juce::ComboBox& GetPolarityBox() noexcept { return polarity; }
    uint32_t GetKey() const noexcept { return key; }
    int GetTrack() const noexcept { return track; }

    void paint (juce::Graphics& g) override;
    void parameterChanged (int id, float value) override;

private:
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    PresetGraph& graph;
    int track;
    uint32_t key;
    juce::String description;
    juce::Slider amount { "Amount" };
    juce::ComboBox polarity { "Polarity" };
    juce::Label amountLabel { "Amount label", "Amount" }, polarityLabel { "Polarity label", "Polarity" };
    std::array<NJListenerRegistration, 3> knobListeners;
};

/** The small window of one connection's panel. */
class ConnectionWindow : public juce::DocumentWindow
{
public:
    explicit ConnectionWindow (std::unique_ptr<ConnectionPanel> panel);
    void closeButtonPressed() override;
    ConnectionPanel* GetPanel() const { return dynamic_cast<ConnectionPanel*> (getContentComponent()); }
};

/** The instance's window of the wire's connection (one is made when none
    is open); none for a connection kind without an amount, after telling
    the user so. */
juce::DocumentWindow* OpenConnectionWindow (ConnectorComponent& wire);
/** The instance's windows: all, or those of one connection key. */
void CloseAllConnectionWindows (const NJGuiInterface* owner);
void CloseConnectionWindowsFor (const NJGuiInterface* owner, uint32_t key);
int CountConnectionWindows (const NJGuiInterface* owner);
/** Whether a wire of that kind has an amount to edit. */
bool IsConnectionEditable (int kind, bool inputKind) noexcept;

} // namespace NORVELL_VEXEL
