#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** A layer's sample name: lit while the mouse is over it; a click opens the
    browser's disk page for the instrument (GUI message 48), and the label
    going away closes it (49). */
class VXDClickableLabel : public juce::Label
{
public:
    VXDClickableLabel (NJGuiInterface* gui, int instrument, int layer);
    ~VXDClickableLabel() override;

    void SetInstrument (int n) noexcept { instrument = n; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    NJGuiInterface* gui;
    int instrument;
    int layer;
};

} // namespace NORVELL_VEXEL
