#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** Where a control's caption goes: x -1 centres it over the control, y -1
    puts it 12 pixels above the control's top and -2 directly under it, other
    values are positions in the parent. The first placement is kept: the
    computed position is stored back, so a control moved later leaves its
    caption where it was first put. */
class ShortcutLabelPlacement
{
public:
    static constexpr int centred = -1;
    static constexpr int above = -1;
    static constexpr int below = -2;
    static constexpr int gapAbove = 12;
    static constexpr int width = 200;
    static constexpr int height = 20;

    ShortcutLabelPlacement() noexcept = default;
    ShortcutLabelPlacement (int x, int y) noexcept : labelX (x), labelY (y) {}

    /** The caption's bounds for a control at `control` (in the caption's
        parent) and a caption `captionWidth` wide. */
    juce::Rectangle<int> Place (juce::Rectangle<int> control, int captionWidth) noexcept;

    int GetX() const noexcept { return labelX; }
    int GetY() const noexcept { return labelY; }

private:
    int labelX = centred;
    int labelY = above;
    // Once placed the position is absolute, even where it equals a sentinel.
    bool placed = false;
};

} // namespace NORVELL_VEXEL
