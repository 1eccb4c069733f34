// The jog wheel over a browser page: the row a turn selects, the filter
// cursor's position over tags and buttons, and the controller screen's two lines.

#include "VXD/gui/browser/BrowserJog.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

// Turns are taken modulo the row count, so a step off either end comes in at the other: 2 + 3 in
// five rows gives 0 and 0 - 1 gives 4.
TEST (BrowserJogTest, AListTurnWrapsAndStartsFromNoSelection)
{
    const struct
    {
        int selected;
        float steps;
        int rows;
        int expected;
    } turns[] = {
        { -1, 1.0f, 5, 0 },  // forward from none: row 0
        { -1, -1.0f, 5, 3 }, // back from none: -1 - 1 + 5
        { 4, 1.0f, 5, 0 },   { 0, -1.0f, 5, 4 }, { 2, 3.0f, 5, 0 }, { 1, 0.0f, 5, 1 }, { 0, 1.0f, 1, 0 },
    };
    for (const auto& t : turns)
        EXPECT_EQ (BrowserJog::ListTarget (t.selected, t.steps, t.rows), t.expected) << t.selected << " by " << t.steps;
    // With no rows there is nothing to wrap over, so the answer is an empty optional instead of a
    // row number.
    EXPECT_EQ (BrowserJog::ListTarget (-1, 1.0f, 0), std::nullopt) << "an empty list";
}

TEST (BrowserJogTest, ListModeShowsTheRowOverItsNeighbourInTheTurningDirection)
{
    // Each line is one marker column plus the name padded to 15, so a short name fills 16
    // characters.
    EXPECT_EQ (BrowserJog::ListText ("Analog Heat", "Hand Drums", 1), ">Analog Heat    \n Hand Drums     ");
    EXPECT_EQ (BrowserJog::ListText ("Analog Heat", "Tape Samples", -1), " Tape Samples   \n>Analog Heat    ");
    EXPECT_EQ (BrowserJog::ListText ("A very long project name", "B", 1), ">A very long project name\n B              ")
        << "longer names are not cut";
    // The neighbour wraps like the selection: after row 4 of five comes row 0.
    EXPECT_EQ (BrowserJog::Neighbour (4, 1, 5), 0);
    EXPECT_EQ (BrowserJog::Neighbour (0, -1, 5), 4);
}

TEST (BrowserJogTest, FilterModeMarksWhatIsOnAndWrapsOverEveryEntry)
{
    // Filter lines keep two marker columns, cursor then "on", and pad the text to 14.
    EXPECT_EQ (BrowserJog::FilterText ({ true, "Techno" }, BrowserJog::Mark { false, "House" }, 1), ">*Techno        \n  House         ");
    EXPECT_EQ (BrowserJog::FilterText ({ false, "Clear (all)" }, BrowserJog::Mark { true, "Dub" }, -1),
               " *Dub           \n> Clear (all)   ");
    EXPECT_EQ (BrowserJog::FilterText ({ false, "Acid" }, std::nullopt, 1), "> Acid          \n                ");

    // Columns of 3 and 2 tags, then two buttons: 7 positions.
    const std::vector<int> counts { 3, 2, 1, 1 };
    // Position 4 is past the first column's 3 tags, so it is row 1 of entry 1. -8 wraps to -8 + 14
    // = 6, the last button.
    const struct
    {
        int p;
        int entry, row;
    } positions[] = { { 0, 0, 0 }, { 2, 0, 2 }, { 3, 1, 0 }, { 4, 1, 1 }, { 5, 2, 0 }, { 6, 3, 0 },
                      { 7, 0, 0 }, { -1, 3, 0 }, { -8, 3, 0 }, { 700, 0, 0 }, { -700, 0, 0 } };
    for (const auto& q : positions)
        EXPECT_EQ (BrowserJog::Locate (q.p, counts), (std::pair { q.entry, q.row })) << "position " << q.p;
    // Empty columns add up to zero positions, so no entry can be named.
    EXPECT_EQ (BrowserJog::Locate (3, { 0, 0 }), std::nullopt);
}
