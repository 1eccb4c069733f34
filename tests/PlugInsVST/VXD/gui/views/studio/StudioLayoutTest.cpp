/*
 * Checks the plain geometry of the studio page without opening a window: where the sixteen drum
 * strips, the fold keys and the technobox pads lie in layouts 0 to 4, and which of them show. The
 * calls take a Page value or a bare layout number, some with the six fold keys, so no test depends
 * on state left behind by another. Expected results are written out as pixels of one fixed page
 * size. The last test turns to the inside of a single strip: its texts, the velocity its icon
 * gives and the places of its parts.
 */
#include "VXD/gui/views/studio/MiniDrumLayout.h"
#include "VXD/gui/views/studio/StudioLayout.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

namespace
{
using R = juce::Rectangle<int>;
// The expected pixels below hold for this page size: the rightmost column starts at x 563, is 179
// wide and so ends at 742, six short of the edge.
constexpr int pageWidth = 748;
constexpr int pageHeight = 380;
// Keys 0 to 3 belong to the columns of four drums, 4 and 5 to the halves of eight used by layout
// 4; true means unfolded.
const StudioLayout::FoldKeys allOpen { true, true, true, true, true, true };

// Makes the page a check asks about at the fixed size; upper picks drums 8 to 15 in the layouts
// that show one half.
StudioLayout::Page PageOf (int layout, bool upper = false, bool all = false)
{
    return { layout, pageWidth, pageHeight, upper, all };
}

/** Where a drum's strip lies on the page: its column's x plus its place in the column. */
R OnPage (const StudioLayout::Page& page, int drum)
{
    // Drum 13 belongs to column 13 / 4 = 3. Only x is shifted, so a strip's y within its column is
    // also its y on the page.
    return StudioLayout::StripBounds (page.layout, drum).translated (StudioLayout::ColumnX (page, drum / 4), 0);
}

// In layout 4 columns 0 and 1 share x 5, one under the other: drum 4 opens column 1 but has y 205,
// not the top row's 26.
TEST (StudioLayout, StripsLieOnTheGridOfEachOfTheFiveLayouts)
{
    struct Case
    {
        StudioLayout::Page page;
        int drum;
        R expected;
    };
    const std::vector<Case> cases = {
        // Layouts 1 and 2: the shown half's two columns at the edges, rows 80, 81, 81, 80 high.
        { PageOf (1), 0, { 5, 26, 179, 80 } },
        { PageOf (1), 1, { 5, 115, 179, 81 } },
        { PageOf (1), 2, { 5, 205, 179, 81 } },
        { PageOf (1), 3, { 5, 295, 179, 80 } },
        { PageOf (1), 4, { 563, 26, 179, 80 } },
        { PageOf (2), 7, { 563, 295, 179, 80 } },
        { PageOf (1, true), 8, { 5, 26, 179, 80 } },
        { PageOf (2, true), 13, { 563, 115, 179, 81 } },
        // Layout 3: four columns.
        { PageOf (3), 4, { 191, 26, 179, 80 } },
        { PageOf (3), 9, { 377, 115, 179, 81 } },
        { PageOf (3), 15, { 563, 295, 179, 80 } },
        // Layout 4: two compact columns of eight, rows 35, 36 ... 36, 35 high.
        { PageOf (4), 0, { 5, 26, 179, 35 } },
        { PageOf (4), 1, { 5, 70, 179, 36 } },
        { PageOf (4), 4, { 5, 205, 179, 36 } },
        { PageOf (4), 7, { 5, 340, 179, 35 } },
        { PageOf (4), 8, { 563, 26, 179, 35 } },
        { PageOf (4), 15, { 563, 340, 179, 35 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ (OnPage (c.page, c.drum), c.expected) << "layout " << c.page.layout << " drum " << c.drum;

    // Layout 0 and the hidden half: the columns rest side by side.
    const int resting[] = { 0, 186, 372, 558 };
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ (StudioLayout::ColumnX (PageOf (0), column), resting[column]);
    // With the lower half shown, the hidden columns 2 and 3 wait at the two inner resting places.
    EXPECT_EQ (StudioLayout::ColumnX (PageOf (1), 2), 186);
    EXPECT_EQ (StudioLayout::ColumnX (PageOf (1), 3), 372);
    // Column 0 can stop at 380 / 2 + 26 = 216 because drum 4 already begins at y 205; column 1
    // needs the full height, as drum 7 reaches down to 340 + 35 = 375.
    EXPECT_EQ (StudioLayout::ColumnHeight (PageOf (4), 0), pageHeight / 2 + 26);
    EXPECT_EQ (StudioLayout::ColumnHeight (PageOf (4), 1), pageHeight);
}

TEST (StudioLayout, StripsShowPerLayoutHalfAndFoldKey)
{
    // Collects the visible drums in ascending order, so one comparison catches missing strips as
    // well as extra ones.
    const auto shown = [] (const StudioLayout::Page& page, const StudioLayout::FoldKeys& keys) {
        std::vector<int> drums;
        for (int d = 0; d < 16; ++d)
            if (StudioLayout::StripVisible (page, d, keys))
                drums.push_back (d);
        return drums;
    };
    using V = std::vector<int>;
    // Layout 0 has no strips, even with all instruments switched on and every key open.
    EXPECT_EQ (shown (PageOf (0, false, true), allOpen), V {});
    EXPECT_EQ (shown (PageOf (1), allOpen), (V { 0, 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ (shown (PageOf (2, true), allOpen), (V { 8, 9, 10, 11, 12, 13, 14, 15 }));
    EXPECT_EQ (shown (PageOf (3, false, true), allOpen).size(), 16u);
    StudioLayout::FoldKeys folded = allOpen;
    // Folding column 1 takes away drums 4 to 7 in layout 3, while the folded half key 4 has no
    // effect there.
    folded[1] = false;
    folded[4] = false;
    EXPECT_EQ (shown (PageOf (3, false, true), folded), (V { 0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15 }));
    // Compact strips show whatever the half keys say: the keys only slide the columns.
    EXPECT_EQ (shown (PageOf (4, false, true), folded).size(), 16u);
    // Equal drum numbers make a strip active in layout 2, but the same pair does not in layout 3.
    EXPECT_TRUE (StudioLayout::StripActive (2, 5, 5));
    EXPECT_FALSE (StudioLayout::StripActive (3, 5, 5));

    // Keys: layouts 1 and 2 show the half's two, at the left and right columns.
    EXPECT_TRUE (StudioLayout::ColumnKeyShown (PageOf (1, true), 2));
    EXPECT_FALSE (StudioLayout::ColumnKeyShown (PageOf (1, true), 0));
    // The key of column 3 follows its column to the right edge when the upper half shows.
    EXPECT_EQ (StudioLayout::FoldKeyPosition (PageOf (1, true), 3), juce::Point<int> (563, 4));
    EXPECT_EQ (StudioLayout::FoldKeyPosition (PageOf (3), 2), juce::Point<int> (377, 4));
    EXPECT_EQ (StudioLayout::FoldKeyPosition (PageOf (4), 5), juce::Point<int> (563, 4));
    EXPECT_FALSE (StudioLayout::ColumnKeyShown (PageOf (4), 0));
    EXPECT_TRUE (StudioLayout::HalfKeyShown (PageOf (4)));
}

TEST (StudioLayout, PointsFindTheirStripAndTheirTechnoBoxPad)
{
    struct Hover
    {
        StudioLayout::Page page;
        int x, y, strip;
    };
    // Drum 5's strip covers x 563 to 742 and y 115 to 196, so 700,120 finds it, while 300,120
    // falls between the columns and gives -1. The last entry has both flags set: the point that
    // would be drum 8 in the upper half then finds drum 0.
    const std::vector<Hover> hovers = {
        { PageOf (1), 50, 30, 0 },      { PageOf (1), 50, 300, 3 },    { PageOf (1), 700, 120, 5 },
        { PageOf (1), 300, 120, -1 },   { PageOf (1, true), 50, 30, 8 }, { PageOf (3, false, true), 400, 120, 9 },
        { PageOf (3, false, true), 100, 300, 3 }, { PageOf (4, false, true), 700, 30, 8 }, { PageOf (4, false, true), 50, 340, 7 },
        { PageOf (2, true, true), 50, 30, 0 },
    };
    for (const Hover& h : hovers)
        EXPECT_EQ (StudioLayout::HoverStrip (h.page, h.x, h.y), h.strip) << h.page.layout << " " << h.x << "," << h.y;

    struct Pad
    {
        int layout, x, y, pad;
    };
    // Pads are numbered down each column, so 200,30 is the top of the second column, pad 4. Both
    // ends of layout 1's range count as hits: 186 and 544 play, 185 and 545 do not.
    const std::vector<Pad> pads = {
        { 0, 10, 30, 0 },   { 0, 10, 300, 3 }, { 0, 200, 30, 4 },  { 0, 740, 300, 15 }, { 0, 10, 10, -1 },
        // Layout 1 plays only between x 186 and 544.
        { 1, 185, 30, -1 }, { 1, 186, 30, 0 }, { 1, 300, 120, 5 }, { 1, 544, 300, 15 }, { 1, 545, 30, -1 },
        { 2, 300, 120, -1 }, { 3, 10, 30, -1 },
    };
    for (const Pad& p : pads)
        EXPECT_EQ (StudioLayout::TechnoPad (p.layout, p.x, p.y), p.pad) << p.layout << " " << p.x << "," << p.y;
}

TEST (StudioLayout, PadsFlashWhereTheyShowAndNotUnderUnfoldedStrips)
{
    EXPECT_EQ (StudioLayout::FlashBounds (PageOf (0), 5, allOpen), std::optional<R> (R (191, 115, 179, 80)));
    // Layout 1 squeezes the pads between the strip columns: pad 4 is 86 wide at x 284, where
    // layout 0 gives its column 179 from x 191.
    EXPECT_EQ (StudioLayout::FlashBounds (PageOf (1), 4, allOpen), std::optional<R> (R (284, 26, 86, 80)));
    EXPECT_EQ (StudioLayout::FlashBounds (PageOf (3), 5, allOpen), std::nullopt);
    StudioLayout::FoldKeys folded = allOpen;
    folded[1] = false;
    EXPECT_EQ (StudioLayout::FlashBounds (PageOf (3), 5, folded), std::optional<R> (R (191, 115, 179, 80)));
    EXPECT_EQ (StudioLayout::FlashBounds (PageOf (2), 5, allOpen), std::nullopt);
    // Pad 9 lies in the second half and shows once key 5 is folded. Pad 1 stays covered although
    // column key 1 is folded too, because layout 4 looks at the half keys and key 4 is still open.
    folded[5] = false;
    EXPECT_EQ (StudioLayout::FlashBounds (PageOf (4), 9, folded), std::optional<R> (R (563, 70, 179, 35)));
    EXPECT_EQ (StudioLayout::FlashBounds (PageOf (4), 1, folded), std::nullopt);

    // One folded key is enough to uncover pads in layouts 3 and 4; layout 2 covers them even with
    // its strips on the other half.
    EXPECT_TRUE (StudioLayout::CoversPads (PageOf (3), allOpen));
    EXPECT_FALSE (StudioLayout::CoversPads (PageOf (3), folded));
    EXPECT_TRUE (StudioLayout::CoversPads (PageOf (2, true), allOpen));
    EXPECT_FALSE (StudioLayout::CoversPads (PageOf (4), folded));
    EXPECT_FALSE (StudioLayout::CoversPads (PageOf (0), allOpen));
}

TEST (MiniDrumLayout, TextsOfADrumStrip)
{
    // A drum of type 0 shows the icon and abbreviation of its place.
    EXPECT_EQ (MiniDrumLayout::IconIndexFor (0.0f, 0), 1);
    EXPECT_EQ (MiniDrumLayout::IconIndexFor (0.0f, 1), 2);
    EXPECT_EQ (MiniDrumLayout::IconIndexFor (9.0f, 1), 9);
    // A type that is not a number is treated like type 0 and falls back to the place: drum 4 gets
    // icon 5.
    EXPECT_EQ (MiniDrumLayout::IconIndexFor (std::numeric_limits<float>::quiet_NaN(), 4), 5);
    // A drum without a name borrows the kit's name plus the abbreviation of its icon, here 2 for
    // SD.
    EXPECT_EQ (MiniDrumLayout::NameButtonText ("", "Funk", 2), "Funk SD");
    EXPECT_EQ (MiniDrumLayout::NameButtonText ("Dry Snare", "Funk", 2), "Dry Snare");
    // Indices 0 and 18 lie just outside the named range and give an empty text.
    const std::vector<std::pair<int, const char*>> abbreviations = { { 0, "" },    { 1, "BD" },  { 10, "RS" }, { 12, "RD" },
                                                                     { 13, "PC" }, { 16, "FX" }, { 17, "SY" }, { 18, "" } };
    for (const auto& [index, text] : abbreviations)
        EXPECT_EQ (MiniDrumLayout::Abbreviation (index), text) << index;
    EXPECT_EQ (MiniDrumLayout::GeneratorName (2), "Physical Model");
    EXPECT_EQ (MiniDrumLayout::GeneratorName (7), "");
    EXPECT_EQ (MiniDrumLayout::NumberText (11), "12: ");

    // The top of the icon plays loudest, its lower edge softest.
    const std::vector<std::pair<int, int>> velocities = { { 0, 127 }, { 16, 63 }, { 31, 3 }, { 32, 0 }, { -5, 127 }, { 40, 0 } };
    // For an icon 32 high the values fit 127 * (32 - y) / 32 cut to a whole number: y 16 gives
    // 63.5 and so 63, y 31 gives 3.97 and so 3. Points above or below the icon are held at 127 and
    // 0.
    for (const auto& [y, velocity] : velocities)
        EXPECT_EQ (MiniDrumLayout::Velocity (32, y), velocity) << y;

    const auto places = MiniDrumLayout::For (179, 0, 35);
    EXPECT_EQ (places.icon, R (7, 39, 32, 32));
    EXPECT_EQ (places.pan, juce::Point<int> (60, 37));
    EXPECT_EQ (places.volume, juce::Point<int> (105, 37));
    // Drum 1's pan knob sits one pixel lower than drum 0's, so the places depend on the drum and
    // not on the size alone.
    EXPECT_EQ (MiniDrumLayout::For (179, 1, 35).pan, juce::Point<int> (60, 38));
    EXPECT_EQ (places.select, juce::Point<int> (158, 14));

    // The drum's name lies inside the strip, right of the number's text ("16: ").
    const auto last = MiniDrumLayout::For (179, 15, 35);
    EXPECT_LE (last.name.getRight(), 177);
    EXPECT_GE (last.name.getX(), last.number.getX() + 17);
    EXPECT_GT (last.name.getWidth(), 40);
}
} // namespace
