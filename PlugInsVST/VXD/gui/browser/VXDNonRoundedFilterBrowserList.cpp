/*
 * Paints the base column, then fills its top 20 pixels to square the upper corners.
 */
#include "VXDNonRoundedFilterBrowserList.h"

#include "BrowserColours.h"

namespace NORVELL_VEXEL
{
void VXDNonRoundedFilterBrowserList::paint (juce::Graphics& g)
{
    VXDFilterBrowserList::paint (g);
    g.setColour (BrowserColours::background);
    g.fillRect (0, 0, getWidth(), 20);
}

} // namespace NORVELL_VEXEL
