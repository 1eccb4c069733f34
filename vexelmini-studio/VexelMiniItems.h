#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_MINI
{
/** The small controller's items: one id from 0 to 75 per control, its name,
    and which of them are configurable (sent to and read from the unit) or
    have defaults in a fresh model. Plain data. */
class VexelMiniItems
{
public:
    static constexpr int itemCount = 76;
    static constexpr int noItem = -1;

    // Controls that own more than one item, and their extra items.
    static constexpr int move = 53;
    static constexpr int wheel = 54;
    static constexpr int moveClick = 55;
    static constexpr int wheelClick = 56;
    static constexpr int touchPadTouch = 57;
    static constexpr int touchPadY = 58;
    static constexpr int touchPadX = 59;
    static constexpr int firstKnob = 47;
    static constexpr int lastKnob = 54;

    /** Ids 0 to 40 and 47 to 67: 62 items. */
    static bool IsConfigurableItem (int id) noexcept;
    static constexpr int configurableCount = 62;
    /** Ids 0 to 54 and 57 to 75 (74 items): the ones a fresh model holds. */
    static bool HasDefaults (int id) noexcept;
    static bool IsKnob (int id) noexcept { return id >= firstKnob && id <= lastKnob; }

    /** The control's name; empty for an id outside 0 to 75. */
    static juce::String GetName (int id);

    VexelMiniItems() = delete;
};

} // namespace NORVELL_MINI
