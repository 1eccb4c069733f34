#pragma once

#include "VXD/gui/widgets/VXDSwitchButton.h"

namespace NORVELL_VEXEL
{
class VXDLivePadSection;

/** A mode key of the live pad: a click selects (or moves on) its mode;
    held, it tells the engine (3840) and dragged onto the pad it picks a type
    cell; the right button switches the mode between touch and latch. */
class VXDLivePadButton : public VXDSwitchButton
{
public:
    VXDLivePadButton (NJGuiInterface* gui, int mode, VXDLivePadSection& section, const SwitchButtonPictures& pictures);

    int GetMode() const noexcept { return mode; }
    bool IsLatched() const noexcept { return latched; }
    void SetLatched (bool on) noexcept { latched = on; }
    /** The latch menu's choice (1 the item shown; the menu, and tests). */
    void LatchMenuChosen (int item);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    /** Hands a drag inside the pad to the pad; true when it was inside. */
    bool HandToPad (const juce::MouseEvent& event);

    const int mode;
    VXDLivePadSection& section;
    bool latched = false;
    bool menuPress = false;
};

} // namespace NORVELL_VEXEL
