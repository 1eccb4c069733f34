#pragma once

#include "studio-common/StudioLookAndFeelBase.h"

namespace NORVELL_MINI
{
/** This program's look and feel: the shared fonts, tooltips and combo-box
    colours, text buttons drawn as rounded outlines filled with their "on"
    colour (square where they join a neighbour), and their texts bold. */
class NLookAndFeel final : public NORVELL_STUDIO::StudioLookAndFeelBase
{
public:
    NLookAndFeel();

    /** The outline inside the indents, each corner curved only where neither of its edges is connected. */
    static juce::Path CreateRoundedButtonPath (juce::Rectangle<float> area, float corner, bool connectedLeft, bool connectedRight,
                                               bool connectedTop, bool connectedBottom);
    /** The fill for the mouse's state: over the button, lighter (or darker when bright) and its alpha moved by 0.2. */
    static juce::Colour FillColour (juce::Colour onColour, bool isMouseOverButton);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isMouseOverButton,
                               bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};

} // namespace NORVELL_MINI
