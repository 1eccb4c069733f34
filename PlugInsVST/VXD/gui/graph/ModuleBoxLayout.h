#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** The geometry of a module box: its size from its name's width and its
    pin counts, where its pins sit and where it can be clicked. */
struct ModuleBoxLayout
{
    static constexpr int pinWidth = 48, pinHeight = 12;
    static constexpr int minWidth = 2 * pinWidth + 20, maxWidth = 300;
    static constexpr int minHeight = 60, titleHeight = 30, longNameExtra = 20;
    static constexpr float fontHeight = 13.0f;

    static juce::Point<int> Size (int textWidth, int inputs, int outputs) noexcept;
    /** Bounds of pin n of a side with `count` pins in a box of that size. */
    static juce::Rectangle<int> PinBounds (int n, int count, bool input, int boxWidth, int boxHeight) noexcept;
    /** The box's own area (its pins aside). */
    static bool HitsBody (int x, int y, int boxWidth, int boxHeight) noexcept;

    ModuleBoxLayout() = delete;
};

} // namespace NORVELL_VEXEL
