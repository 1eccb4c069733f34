#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** Where the song chain's 64 bars lie (four rows of sixteen buttons, their
    numbers above them), which bar a point names, and where a drag would
    land: in the gap before a bar (an insert; the gap after the last bar
    appends) or on the right half of a bar inside the chain (a paste). */
class SongChainGeometry
{
public:
    static constexpr int barCount = 64;
    static constexpr int columns = 16;
    static constexpr int rows = 4;
    static constexpr int leftMargin = 7;
    static constexpr int topMargin = 15;
    static constexpr int labelTop = 3;
    static constexpr int rowGap = 20;
    /** The bars' grid for BarAt leaves this much of the width out. */
    static constexpr int barAtWidthInset = 90;

    struct DropPlace
    {
        enum Kind
        {
            none,
            insert,
            paste
        };
        Kind kind = none;
        int bar = -1;
    };

    /** The bar under a point: row by quarters of the height, column by sixteenths of width - 90; may exceed 63. */
    static int BarAt (int x, int y, int width, int height) noexcept;
    static juce::Point<int> ButtonPosition (int bar, int buttonWidth, int buttonHeight) noexcept;
    static juce::Rectangle<int> LabelBounds (int bar, int buttonWidth, int buttonHeight) noexcept;
    static DropPlace DropPlaceAt (int x, int y, int viewHeight, int buttonWidth, int chainLength) noexcept;
    /** The area of `count` buttons from bar `start` on, with their numbers, as a drag shows them. */
    static juce::Rectangle<int> SelectionArea (int start, int count, int buttonWidth, int buttonHeight) noexcept;

    SongChainGeometry() = delete;
};

} // namespace NORVELL_VEXEL
