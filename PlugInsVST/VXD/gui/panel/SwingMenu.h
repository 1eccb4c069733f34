#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <utility>

namespace NORVELL_VEXEL
{
/** The shuffle encoder's right-click menu: the swing range (1/8, 1/16,
    1/32) and the velocity emphasis, built from the parameters' values, and
    the write a chosen item makes. */
class SwingMenu
{
public:
    static constexpr int firstRangeItem = 1, rangeCount = 3, emphasisItem = 4;

    /** " 1/8", " 1/16", " 1/32" for items 1 to 3. */
    static juce::String RangeText (int item);
    /** The menu for swing range `range` (parameter 1635) and emphasis `emphasis` (1636), both as stored. */
    static juce::PopupMenu Build (float range, float emphasis);
    /** The parameter and value a chosen item writes; nothing for a dismissal or an unknown item. */
    static std::optional<std::pair<int, float>> WriteFor (int item, float emphasis);

    SwingMenu() = delete;
};

} // namespace NORVELL_VEXEL
