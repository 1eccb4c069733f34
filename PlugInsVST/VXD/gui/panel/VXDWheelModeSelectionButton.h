#pragma once

#include "WheelModeButtonRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** One jog-wheel mode (project, kit, instrument) as a picture button, in
    the size of its picture A, for the skin and model the editor shows. */
class VXDWheelModeSelectionButton : public juce::Button
{
public:
    VXDWheelModeSelectionButton (NJGuiInterface* gui, int mode, const juce::String& caption, bool small);

    int GetMode() const noexcept { return mode; }
    /** Takes the pictures again (a new skin). */
    void LoadPictures();

    bool hitTest (int x, int y) override;
    void paintButton (juce::Graphics& g, bool over, bool down) override;

private:
    NJGuiInterface* gui;
    const int mode;
    const bool small;
    juce::Image a, b, c;
};

} // namespace NORVELL_VEXEL
