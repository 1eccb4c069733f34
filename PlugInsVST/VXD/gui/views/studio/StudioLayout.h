#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

namespace NORVELL_VEXEL
{
/** The studio page's geometry in its five layouts: where its four columns,
    the strips inside them and the fold keys lie, which strips show, which
    strip or Techno Box pad lies under a point, and where a pad flashes.
    Layout 0 is the background alone, 1 eight strips, 2 eight strips and the
    instrument edit view, 3 all sixteen, 4 all sixteen compact and the edit
    view. Plain logic. */
class StudioLayout
{
public:
    static constexpr int layoutCount = 5;
    static constexpr int drumCount = 16;
    static constexpr int columnCount = 4;
    static constexpr int foldKeyCount = 6;
    static constexpr int leftMargin = 5;
    static constexpr int firstStripTop = 26;
    static constexpr int stripWidth = 179;
    static constexpr int stripHeight = 80;
    static constexpr int compactStripHeight = 35;
    static constexpr int rowPitch = 89;
    static constexpr int compactRowPitch = 44;
    static constexpr int columnWidth = 191;
    static constexpr int columnStep = 186;
    /** The right column lies this far from the page's right edge. */
    static constexpr int rightColumnInset = 190;
    static constexpr int foldKeyTop = 4;

    /** The fold keys' states: columns 0 to 3, then halves 1-8 and 9-16. */
    using FoldKeys = std::array<bool, foldKeyCount>;

    struct Page
    {
        int layout = 0;
        int width = 0;
        int height = 0;
        bool upperHalf = false;
        bool allInstruments = false;
    };

    static bool HasEditView (int layout) noexcept { return layout == 2 || layout == 4; }
    static bool IsCompact (int layout) noexcept { return layout == 4; }

    /** The x of a column; in layout 0 and for the unused half the columns rest at 0, 186, 372 and width - 190. */
    static int ColumnX (const Page& page, int column) noexcept;
    /** The column's height: in layout 4 the upper column of each half ends below the fourth strip. */
    static int ColumnHeight (const Page& page, int column) noexcept;
    /** Whether the column's fold key shows, and its top-left corner. */
    static bool ColumnKeyShown (const Page& page, int column) noexcept;
    static bool HalfKeyShown (const Page& page) noexcept { return page.layout == 4; }
    static juce::Point<int> FoldKeyPosition (const Page& page, int key) noexcept;

    /** The drum's strip inside its column (column n / 4). */
    static juce::Rectangle<int> StripBounds (int layout, int drum) noexcept;
    static bool StripVisible (const Page& page, int drum, const FoldKeys& keys) noexcept;
    static bool StripActive (int layout, int drum, int selectedDrum) noexcept
    {
        return HasEditView (layout) && drum == selectedDrum;
    }

    /** The strip under a point of the page, for the hover highlight; -1 for none. */
    static int HoverStrip (const Page& page, int x, int y) noexcept;
    /** The Techno Box pad a click plays (layouts 0 and 1), -1 for none. */
    static int TechnoPad (int layout, int x, int y) noexcept;
    /** Whether strips cover the Techno Box pads, so notes do not flash them. */
    static bool CoversPads (const Page& page, const FoldKeys& keys) noexcept;
    /** Where a pad flashes, if it shows in this layout. */
    static std::optional<juce::Rectangle<int>> FlashBounds (const Page& page, int pad, const FoldKeys& keys) noexcept;
    /** Pad n's face inside the Techno Box picture (its pads 186 apart, rows 89, from 20 down). */
    static juce::Rectangle<int> PadInPicture (int pad) noexcept
    {
        return { (pad / 4) * columnStep + 1, 20 + (pad % 4) * rowPitch, stripWidth, stripHeight };
    }

    StudioLayout() = delete;
};

} // namespace NORVELL_VEXEL
