/*
 * Tests clicks against the shown picture's size, ignoring its alpha; without a valid picture every
 * point hits.
 */
#include "VXDSwitchButton.h"

namespace NORVELL_VEXEL
{
bool VXDSwitchButton::hitTest (int x, int y)
{
    juce::Point<int> origin;
    const juce::Image picture = GetShownPicture (origin);
    if (! picture.isValid())
        return true;
    return x >= 0 && x < picture.getWidth() && y >= 0 && y < picture.getHeight();
}

} // namespace NORVELL_VEXEL
