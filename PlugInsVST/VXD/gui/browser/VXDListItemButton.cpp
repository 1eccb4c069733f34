/*
 * Draws a toggling button labelled ".." whose look follows the public highlighted flag, not the
 * toggle state or the mouse.
 */
#include "VXDListItemButton.h"

#include "BrowserColours.h"

namespace NORVELL_VEXEL
{
VXDListItemButton::VXDListItemButton (const juce::String& name) : juce::Button (name) { setClickingTogglesState (true); }

void VXDListItemButton::paintButton (juce::Graphics& g, bool, bool)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (BrowserColours::parentFolderFill);
    if (highlighted)
        g.setGradientFill (juce::ColourGradient (BrowserColours::highlightTop, (float) w / 2.0f, 0.0f,
                                                 BrowserColours::highlightBottom, (float) w / 2.0f, (float) h, false));
    else
        g.setColour (BrowserColours::background);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), BrowserColours::cornerSize);
    // The lower half is filled again with the same gradient or colour, which squares the bottom
    // corners and leaves only the top ones rounded.
    g.fillRect (0, h / 2, w, h / 2);
    g.setColour (highlighted ? BrowserColours::background : BrowserColours::parentFolderText);
    g.drawText ("..", 10, 0, w, h, juce::Justification::centredLeft, false);
}

} // namespace NORVELL_VEXEL
