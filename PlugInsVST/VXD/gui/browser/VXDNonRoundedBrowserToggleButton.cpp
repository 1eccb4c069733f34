/*
 * Squares a toggle button's lower corners by filling its lower half with the browser's background
 * colour.
 */
#include "VXDNonRoundedBrowserToggleButton.h"

#include "BrowserColours.h"

namespace NORVELL_VEXEL
{
void VXDNonRoundedBrowserToggleButton::PaintBackgroundExtra (juce::Graphics& g)
{
    const int half = getHeight() / 2;
    g.setColour (BrowserColours::background);
    g.fillRect (0, half, getWidth(), half);
}

} // namespace NORVELL_VEXEL
