#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** Where the instrument select section's children sit on each controller
    model (0 full-size, 1 small). A rectangle of width 0 means "at this
    top-left, in the child's own size". */
class InstrumentSelectLayout
{
public:
    enum Child
    {
        selectMode,
        padBank,
        muteMode,
        soloMode,
        knobGroup,
        childCount
    };

    static juce::Rectangle<int> Bounds (int model, Child child) noexcept;
    static juce::Point<int> PadAt (int model, int column) noexcept;
    static juce::Rectangle<int> NameLabel (int model, int column, int padWidth) noexcept;
    static juce::Rectangle<int> SecondLabel (int model, int column, int padWidth) noexcept;
    /** The selection light's rectangle (full-size) or top-left (small, width 0). */
    static juce::Rectangle<int> SelectionLight (int model, int column) noexcept;
    /** The full-size panel's numbered instrument buttons. */
    static juce::Rectangle<int> InstrumentButton (int column) noexcept { return { 140 + 96 * column, 202, 20, 20 }; }
    /** Where the "Clear" captions of the mute and solo buttons go. */
    static juce::Point<int> ClearCaption (int model, bool solo) noexcept;

    /** The full-size section's gap between pads a click selects: the column
        whose right edge region (the last 15 % of a 96-pixel column counted
        from x = 66) holds x, else -1. */
    static int HoverColumn (float x) noexcept;
    /** The hover line's x. */
    static int HoverLineX (int column) noexcept { return 96 * column + 162; }

    InstrumentSelectLayout() = delete;
};

} // namespace NORVELL_VEXEL
