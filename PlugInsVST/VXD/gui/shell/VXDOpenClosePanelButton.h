#pragma once

#include "NJListenerRegistration.h"

#include "VXD/commands/NJParameterListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The arrow buttons on the panel's edges that slide a screen in and out.
    Its shown state is its toggle state, turned over for the lower screen's
    pair; it paints one of four registry pictures (hover or pressed, on or
    off) at their own size, following the skin. */
class VXDOpenClosePanelButton : public juce::Button, private NJParameterListener
{
public:
    VXDOpenClosePanelButton (NJGuiInterface* gui, bool inverted);

    bool IsShownOn() const noexcept { return getToggleState() != inverted; }
    bool IsInverted() const noexcept { return inverted; }

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    void parameterChanged (int id, float value) override;
    void LoadPictures();

    NJGuiInterface* gui;
    bool inverted;
    juce::Image hoverOn, hoverOff, normalOn, normalOff;
    NJListenerRegistration skinRegistration;
};

} // namespace NORVELL_VEXEL
