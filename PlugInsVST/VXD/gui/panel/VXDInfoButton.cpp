/*
 * Draws a toggle button as bare text without a background, its colour following the toggle state
 * and its opacity halved while disabled.
 */
#include "VXDInfoButton.h"

namespace NORVELL_VEXEL
{
VXDInfoButton::VXDInfoButton() : juce::TextButton ("?", {})
{
    setClickingTogglesState (true);
}

void VXDInfoButton::paintButton (juce::Graphics& g, bool, bool)
{
    const juce::Colour colour = getToggleState() ? juce::Colour (255, 153, 0) : juce::Colours::black;
    g.setColour (colour.withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    // The look and feel gives the default font the embedded typeface.
    g.setFont (juce::Font (fontHeight));
    const int h = getHeight();
    // The margins shrink with the button: at 20 by 20, yIndent is 4, corner is 10 and side is
    // min(10, 7) = 7, leaving 6 by 12 for the text.
    const int yIndent = juce::jmin (4, juce::roundToInt (h * 0.3f));
    const int corner = juce::jmin (getWidth(), h) / 2;
    const int side = juce::jmin (juce::roundToInt (fontHeight * 0.6f), 2 + corner / 2);
    g.drawFittedText (getButtonText(), side, yIndent, getWidth() - 2 * side, h - 2 * yIndent, juce::Justification::centred, 2, 0.7f);
}

} // namespace NORVELL_VEXEL
