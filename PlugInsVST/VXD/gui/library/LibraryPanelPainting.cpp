/*
 * Paints translucent layers from back to front, so what lies behind the panel shows through
 * faintly.
 */
#include "LibraryPanelPainting.h"

namespace NORVELL_VEXEL
{
void LibraryPanelPainting::Paint (juce::Graphics& g, int width, int height)
{
    g.setColour (juce::Colours::black.withAlpha (0.65f));
    g.drawRect (0, 0, width, height, 1);
    g.setColour (juce::Colours::white.withAlpha (0.75f));
    // Inset by one pixel to leave the outline uncovered.
    g.fillRect (1, 1, width - 2, height - 2);
    g.setGradientFill (juce::ColourGradient (juce::Colour (143, 145, 146).withAlpha (0.75f), 0.0f, 0.0f,
                                             juce::Colour (0, 73, 129).withAlpha (0.65f), (float) width, (float) height, false));
    // The gradient spans the whole panel, but the glass leaves a 5 pixel pale margin.
    g.fillRoundedRectangle (5.0f, 5.0f, (float) width - 10.0f, (float) height - 10.0f, 5.0f);
}

} // namespace NORVELL_VEXEL
