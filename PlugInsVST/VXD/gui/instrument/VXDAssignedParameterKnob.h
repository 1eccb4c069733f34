#pragma once

#include "VXD/gui/widgets/VXDMixerKnob.h"

#include <functional>

namespace NORVELL_VEXEL
{
/** Assignable knob k of instrument n. In sound-designer mode a right click
    with Alt offers to swap its assignment with another of the six knobs;
    every other press is the knob's own. */
class VXDAssignedParameterKnob : public VXDMixerKnob
{
public:
    /** Asked with (this knob, other knob) when a swap is chosen. */
    using SwapHandler = std::function<void (int, int)>;

    VXDAssignedParameterKnob (NJGuiInterface* gui, int instrument, int knob);

    void SetInstrument (int n);
    int GetInstrument() const noexcept { return instrument; }
    int GetKnobIndex() const noexcept { return knob; }
    void SetSwapHandler (SwapHandler handler) { swapHandler = std::move (handler); }

    /** The swap menu: one "Swap" submenu of the six knobs by parameter name, ids 1 to 6, this one disabled. */
    juce::PopupMenu MakeSwapMenu() const;

    void mouseDown (const juce::MouseEvent&) override;

private:
    NJGuiInterface* gui;
    int instrument;
    int knob;
    SwapHandler swapHandler;
};

} // namespace NORVELL_VEXEL
