/*
 * Turns sentinel coordinates into a fixed caption position on the first call and repeats that
 * position afterwards.
 */
#include "ShortcutLabelPlacement.h"

namespace NORVELL_VEXEL
{
juce::Rectangle<int> ShortcutLabelPlacement::Place (juce::Rectangle<int> control, int captionWidth) noexcept
{
    if (placed)
        return { labelX, labelY, width, height };
    placed = true;
    // A control at x 100, 40 wide, with a caption 200 wide gives 100 + (40 - 200) / 2 = 20.
    if (labelX == centred)
        labelX = control.getX() + (control.getWidth() - captionWidth) / 2;
    if (labelY == above)
        labelY = control.getY() - gapAbove;
    else if (labelY == below)
        labelY = control.getBottom();
    return { labelX, labelY, width, height };
}

} // namespace NORVELL_VEXEL
