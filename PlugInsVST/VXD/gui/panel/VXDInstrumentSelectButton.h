#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/views/common/ViewRegistrations.h"

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The full-size panel's numbered instrument button above a pad: a click
    selects the drum (its owner listens); a right-click opens the drum's
    menu, whose choice is handed to `onMenuChoice`. */
class VXDInstrumentSelectButton : public juce::Button, private NJParameterListener
{
public:
    VXDInstrumentSelectButton (NJGuiInterface* gui, int index);

    int GetIndex() const noexcept { return index; }
    std::function<void (int index, const juce::MouseEvent&)> onRightClick;

    void mouseDown (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool over, bool down) override;

private:
    void parameterChanged (int id, float value) override;
    void LayOut (bool on);

    NJGuiInterface* gui;
    int index;
    juce::GlyphArrangement glyphs;
    juce::String laidOutText;
    juce::Rectangle<int> laidOutBounds;
    bool laidOutOn = false;
    ViewRegistrations registrations;
};

} // namespace NORVELL_VEXEL
