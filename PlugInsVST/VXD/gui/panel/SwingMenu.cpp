/*
 * Builds the swing menu and turns a chosen item back into one parameter write. Item n stands for
 * the stored range n - 1 in both the tick and the write, so the two must change together.
 */
#include "SwingMenu.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
// Item 1 gives 2 * 4 = 8 and item 3 gives 8 * 4 = 32.
juce::String SwingMenu::RangeText (int item) { return " 1/" + juce::String ((1 << item) * 4); }

juce::PopupMenu SwingMenu::Build (float range, float emphasis)
{
    const int s = (int) range, e = (int) emphasis;
    juce::PopupMenu ranges;
    for (int item = firstRangeItem; item < firstRangeItem + rangeCount; ++item)
        ranges.addItem (item, RangeText (item), true, s == item - 1);
    juce::PopupMenu menu;
    menu.addSubMenu ("Swing range", ranges, true);
    menu.addItem (emphasisItem, "Velocity Emphasis", true, e != 0);
    return menu;
}

std::optional<std::pair<int, float>> SwingMenu::WriteFor (int item, float emphasis)
{
    if (item >= firstRangeItem && item < firstRangeItem + rangeCount)
        return std::pair<int, float> { ParameterIds::swingRange, (float) (item - 1) };
    if (item == emphasisItem)
        return std::pair<int, float> { ParameterIds::velocityEmphasis, (float) (1 - (int) emphasis) };
    return std::nullopt;
}

} // namespace NORVELL_VEXEL
