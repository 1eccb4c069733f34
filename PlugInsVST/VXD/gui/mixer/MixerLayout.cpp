/*
 * Gives a mixer strip its fixed rectangle by index, and an empty one for an unknown index.
 */
#include "MixerLayout.h"

#include "MixerStripParameters.h"

namespace NORVELL_VEXEL
{
juce::Rectangle<int> MixerLayout::Strip (int strip) noexcept
{
    int x = 0;
    // Strip 15 starts at 5 + 570 = 575, clear of the first return.
    if (MixerStripParameters::IsTrack (strip))
        x = 5 + 38 * strip;
    else if (MixerStripParameters::IsReturn (strip))
        x = strip == MixerStripParameters::firstReturnStrip ? 621 : 661;
    else if (strip == MixerStripParameters::masterStrip)
        x = 709;
    else
        return {};
    return { x, 0, stripWidth, stripHeight };
}

} // namespace NORVELL_VEXEL
