// The library screen's lists: which drags the edit lists take and where a
// pattern drag leads, how rows are painted (backgrounds, last row, icons,
// separator, render marks), and what clicks, selections and drops report.

#include "VXD/gui/library/LibraryListRules.h"
#include "VXD/gui/library/VXDLibraryList.h"
#include "VXD/gui/library/VXDLibraryListDropTarget.h"
#include "VXD/gui/library/VXDLibraryListListener.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <random>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
using Rules = LibraryListRules;

namespace
{
// Writes each call as a short text into one list, so a test can compare what was reported, with
// which row, and in what order. Row -1 stands for no row.
struct RecordingListListener : VXDLibraryListListener
{
    void ListSelectionChanged (int row, const char* id) override { calls.add ("selected " + juce::String (row) + " " + id); }
    void ListDragStarted (int kind) override { calls.add ("drag " + juce::String (kind)); }
    void PatternDroppedOnEditList (int row) override { calls.add ("pattern dropped " + juce::String (row)); }
    void BankDroppedOnEditList (int row) override { calls.add ("bank dropped " + juce::String (row)); }
    void ProjectDoubleClicked() override { calls.add ("project double"); }
    void BankDoubleClicked() override { calls.add ("bank double"); }
    void PatternDoubleClicked() override { calls.add ("pattern double"); }
    void PatternDraggedOverEditList (int row) override { calls.add ("pattern over " + juce::String (row)); }
    void BankDraggedOverEditList (int row) override { calls.add ("bank over " + juce::String (row)); }
    void PatternEditListRightClicked() override { calls.add ("pattern right"); }
    void BankEditListRightClicked() override { calls.add ("bank right"); }
    juce::StringArray calls;
};

// Every background has its own colour, so a single pixel tells which picture was painted.
const juce::Colour normalColour (20, 30, 60), currentColour (90, 60, 10), selectedColour (160, 190, 230);
const juce::Colour lastNormalColour (0, 90, 0), separatorColour (255, 255, 255);

// Builds 19-pixel backgrounds, which give rows of 20 with the separator line in the last pixel.
// Without withLast the last-row picture stays a null image, the case in which the list has to fall
// back on the others.
LibraryListPictures Pictures (bool withLast)
{
    LibraryListPictures pictures;
    pictures.normal = TestPicture (100, 19, normalColour);
    pictures.current = TestPicture (100, 19, currentColour);
    pictures.selected = TestPicture (100, 19, selectedColour);
    pictures.separator = TestPicture (100, 1, separatorColour);
    if (withLast)
        pictures.lastNormal = TestPicture (100, 19, lastNormalColour);
    return pictures;
}

class LibraryListTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI toolkit;
    // Lists are locals of the tests and hold its address; as a fixture member it outlives them.
    RecordingListListener listener;
};
} // namespace

TEST (LibraryListRulesTest, EachIdHasItsKindAndOnlyMatchingDragsAreTaken)
{
    EXPECT_EQ (Rules::KindOf ("VXD_PROJECT"), 0);
    EXPECT_EQ (Rules::KindOf ("VXD_BANK"), 1);
    EXPECT_EQ (Rules::KindOf ("VXD_PATTERNS"), 2);
    EXPECT_EQ (Rules::KindOf ("VXD_BANK_EDIT"), 3);
    EXPECT_EQ (Rules::KindOf ("VXD_PATTERNS_EDIT"), 4);
    // An unknown id gets noKind, so it cannot be mistaken for one of the kinds 0 to 4.
    EXPECT_EQ (Rules::KindOf ("VXD_DRUMS"), Rules::noKind);
    // Going from kind to id and back catches a table whose two directions have drifted apart.
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ (Rules::KindOf (Rules::IdOf (kind)), kind);

    struct Case
    {
        const char* list;
        const char* drag;
        bool taken;
    };
    // A drag is taken only by an edit list, and only from the plain list of the same kind. The
    // plain bank list refuses even its own kind, and an unknown drag such as "VXD_KIT" is refused
    // too.
    for (const Case& c : { Case { "VXD_BANK_EDIT", "VXD_BANK", true }, Case { "VXD_PATTERNS_EDIT", "VXD_PATTERNS", true },
                           Case { "VXD_BANK_EDIT", "VXD_PROJECT", false }, Case { "VXD_PATTERNS_EDIT", "VXD_PROJECT", false },
                           Case { "VXD_BANK_EDIT", "VXD_PATTERNS", false }, Case { "VXD_PATTERNS_EDIT", "VXD_BANK", false },
                           Case { "VXD_BANK", "VXD_BANK", false }, Case { "VXD_PATTERNS_EDIT", "VXD_KIT", false } })
        EXPECT_EQ (Rules::Accepts (c.list, c.drag), c.taken) << c.list << " / " << c.drag;
}

TEST (LibraryListRulesTest, APatternDragFollowsOnlyFastMovesNearAnEdge)
{
    struct Case
    {
        int lastY, y, row, expected;
        const char* why;
    };
    // With a height of 159 the lower zone starts at y 139 and ends 3 pixels before the bottom, at
    // 156.
    constexpr int height = 159, rows = 16;
    // Two things decide: more than 5 pixels since the last move, and the edge that is near. From
    // 130 to 145 is 15 pixels and ends 14 from the bottom, so row 7 leads to 8. The direction of
    // the move does not matter, as the last case shows.
    for (const Case& c : {
             Case { 130, 145, 7, 8, "fast down within 20 of the bottom: the next row" },
             Case { 141, 145, 7, Rules::noRow, "slow (4 pixels) selects nothing" },
             Case { 140, 145, 7, Rules::noRow, "exactly 5 pixels is still slow" },
             Case { 100, 120, 7, Rules::noRow, "fast but away from both edges" },
             Case { 130, 157, 7, Rules::noRow, "within 3 of the bottom: nothing" },
             Case { 130, 145, 15, Rules::noRow, "no row after the last" },
             Case { 30, 15, 3, 2, "fast up within 20 of the top: the row before" },
             Case { 1000, 15, 3, 2, "the first move after entering counts as fast" },
             Case { 30, 15, 0, Rules::noRow, "no row before the first" },
             Case { 5, 15, 3, 2, "a fast move down near the top also steps back" },
         })
        EXPECT_EQ (Rules::PatternDragTarget (c.lastY, c.y, height, c.row, rows), c.expected) << c.why;
}

TEST (LibraryListRulesTest, TextColoursAndIconPlaces)
{
    const juce::Colour highlight (122, 172, 222);
    // The flags are in order of precedence: the first one set wins whatever follows, and the
    // second comes next. The fourth only chooses between the two shades for the third, and with no
    // flag set the highlight passed in is returned.
    EXPECT_EQ (Rules::TextColour (true, true, true, true, highlight), juce::Colour (215, 230, 255).withAlpha (0.9f));
    EXPECT_EQ (Rules::TextColour (false, true, true, true, highlight), juce::Colour (255, 153, 0).withAlpha (0.6f));
    EXPECT_EQ (Rules::TextColour (false, false, true, true, highlight), juce::Colour (7, 22, 39));
    EXPECT_EQ (Rules::TextColour (false, false, true, false, highlight), juce::Colour (77, 92, 109));
    EXPECT_EQ (Rules::TextColour (false, false, false, false, highlight), highlight);
    EXPECT_EQ (Rules::IconBounds (false), juce::Rectangle<int> (5, 2, 34, 34));
    // One pixel larger on every side than the plain icon, so both share the same centre.
    EXPECT_EQ (Rules::IconBounds (true), juce::Rectangle<int> (4, 1, 36, 36));
    EXPECT_EQ (Rules::WantedRowHeight (39), 40);
    // A picture height of 0, as when there is no picture, falls back to 40; otherwise the height
    // is the picture's plus one, 39 giving 40.
    EXPECT_EQ (Rules::WantedRowHeight (0), 40);
}

TEST_F (LibraryListTest, AnEmptyListHasNoRowsAndPaintsNothing)
{
    VXDLibraryList list ("Projects", Rules::projectId, &listener, Pictures (false), true);
    list.setSize (100, 100);
    EXPECT_EQ (list.getNumRows(), 0);
    // The list paints no ground of its own, so with no rows the snapshot stays fully transparent.
    // Sampling every seventh pixel is enough to find a painted row.
    const juce::Image shot = list.createComponentSnapshot (list.getLocalBounds());
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 90; x += 7)
            ASSERT_EQ (shot.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
}

TEST_F (LibraryListTest, RowsPaintTheirBackgroundsTheLastRowItsOwnAndNoSeparatorUnderIt)
{
    VXDLibraryList list ("Pattern", Rules::patternsId, &listener, Pictures (true), false);
    list.setSize (100, 100);
    list.SetRows ({ "A 1", "A 2", "A 3" });
    // Row 0 is selected, row 1 is current and row 2 is merely last, so each row needs a different
    // picture.
    list.SetCurrentRow (1);
    list.selectRow (0);
    EXPECT_EQ (list.getRowHeight(), 20) << "the picture's height and one";
    const juce::Image shot = list.createComponentSnapshot (list.getLocalBounds());
    // x 90 is far to the right of the short names, so the pixel shows background and not text.
    // Rows are 20 high, which puts y 5, 25 and 45 in rows 0, 1 and 2.
    EXPECT_EQ (shot.getPixelAt (90, 5), selectedColour);
    EXPECT_EQ (shot.getPixelAt (90, 25), currentColour);
    EXPECT_EQ (shot.getPixelAt (90, 45), lastNormalColour) << "the last row's own picture";
    const juce::Colour highlight (122, 172, 222);
    // y 19 is the one line of row 0 that its 19-pixel picture leaves free. The separator picture
    // is white, yet the highlight appears, so only its shape is used.
    EXPECT_EQ (shot.getPixelAt (90, 19), highlight) << "under row 0 the separator, as a mask filled with the highlight";
    EXPECT_NE (shot.getPixelAt (90, 59), highlight) << "none under the last row";
    // Three rows of 20 end at y 60.
    EXPECT_EQ (shot.getPixelAt (90, 70).getAlpha(), 0) << "nothing below the rows";
}

TEST_F (LibraryListTest, WithoutLastRowPicturesTheLastRowUsesTheOthers)
{
    VXDLibraryList list ("Pattern", Rules::patternsId, &listener, Pictures (false), false);
    // Rows come first, since row 1 is the last row only once the list holds two.
    list.SetRows ({ "A 1", "A 2" });
    EXPECT_TRUE (list.GetRowBackground (1, false, false).isValid());
    // The second argument asks for the current row's picture and the third for the selected one's.
    EXPECT_EQ (list.GetRowBackground (1, true, false).getPixelAt (0, 0), currentColour);
    EXPECT_EQ (list.GetRowBackground (1, false, true).getPixelAt (0, 0), selectedColour);
    EXPECT_EQ (list.GetRowBackground (1, false, false).getPixelAt (0, 0), normalColour);
}

TEST_F (LibraryListTest, AMissingIconLeavesTheOtherRowsTheirOwnIcons)
{
    LibraryListPictures pictures = Pictures (false);
    // 39 pixels make rows of 40, tall enough for an icon of 34 placed 2 pixels down.
    pictures.normal = TestPicture (100, 39, normalColour);
    VXDLibraryList list ("Projects", Rules::projectId, &listener, pictures, true);
    list.setSize (100, 160);
    // Keeps the names to the right of the icons, which end at x 39, so the pixels read at x 20
    // cannot hit a letter.
    list.SetTextIndent (44);
    list.SetRows ({ "One", "Two", "Three" });
    // The null image holds the place of row 1. Leaving it out would move blue up a row, because
    // icons belong to rows by index.
    list.SetRowIcons ({ TestPicture (8, 8, juce::Colours::red), juce::Image(), TestPicture (8, 8, juce::Colours::blue) });
    const juce::Image shot = list.createComponentSnapshot (list.getLocalBounds());
    // With rows starting at 0, 40 and 80, y 20, 60 and 100 are near the middle of each icon's
    // place. The 8-pixel pictures are enlarged to fill it.
    EXPECT_EQ (shot.getPixelAt (20, 20), juce::Colours::red);
    EXPECT_EQ (shot.getPixelAt (20, 60), normalColour) << "row 1 has no picture";
    EXPECT_EQ (shot.getPixelAt (20, 100), juce::Colours::blue) << "row 2 keeps its own";
}

TEST_F (LibraryListTest, TheRenderMarkShowsOnlyOnThePatternEditList)
{
    // Both lists are of the same class and get the same marks, so only the id can make the
    // difference.
    for (const char* id : { Rules::patternsEditId, Rules::patternsId })
    {
        VXDLibraryListDropTarget list ("Pattern", id, &listener, Pictures (false), false);
        list.setSize (67, 100);
        list.SetRows ({ "A 1", "A 2" });
        list.SetPatternMark (1, true);
        // Far past the two rows: the mark has to be accepted without a row to show it.
        list.SetPatternMark (16, true);
        const juce::Image shot = list.createComponentSnapshot (list.getLocalBounds());
        // Five pixels in from the right edge and five below the top of row 1, which starts at y
        // 20.
        const juce::Colour atMark = shot.getPixelAt (67 - 5, 20 + 5);
        if (juce::String (id) == Rules::patternsEditId)
            EXPECT_NE (atMark, normalColour) << id;
        else
            EXPECT_EQ (atMark, normalColour) << id;
    }
}

TEST_F (LibraryListTest, ClicksAndDoubleClicksReportByList)
{
    struct Case
    {
        // A null text means that the list must stay silent for that kind of click. Plain lists
        // report double clicks only, and edit lists report right clicks only.
        const char* id;
        const char* doubleClick;
        const char* rightClick;
    };
    for (const Case& c : { Case { Rules::projectId, "project double", nullptr }, Case { Rules::bankId, "bank double", nullptr },
                           Case { Rules::patternsId, "pattern double", nullptr },
                           Case { Rules::bankEditId, nullptr, "bank right" },
                           Case { Rules::patternsEditId, nullptr, "pattern right" } })
    {
        listener.calls.clear();
        VXDLibraryListDropTarget list ("List", c.id, &listener, Pictures (false), false);
        list.setSize (100, 100);
        list.SetRows ({ "A", "B" });
        MouseEvents mouse (list);
        // Row 0 is under the mouse, but what counts is the selection, and a new list has none.
        list.listBoxItemClicked (0, mouse.Press (5, 5, MouseEvents::right));
        EXPECT_TRUE (listener.calls.isEmpty()) << c.id << ": a right click with no row selected does nothing";
        list.selectRow (1);
        // Selecting a row is itself reported, so that entry is removed before the clicks are
        // judged.
        listener.calls.clear();
        list.listBoxItemClicked (1, mouse.Press (5, 25, MouseEvents::right));
        list.listBoxItemClicked (1, mouse.Press (5, 25, MouseEvents::left));
        list.listBoxItemDoubleClicked (1, mouse.Press (5, 25));
        juce::StringArray expected;
        if (c.rightClick != nullptr)
            expected.add (c.rightClick);
        if (c.doubleClick != nullptr)
            expected.add (c.doubleClick);
        // Comparing the whole list also proves that the left click added nothing.
        EXPECT_EQ (listener.calls, expected) << c.id;
    }
}

TEST_F (LibraryListTest, ASelectionReportsItsRowAndTheListsId)
{
    VXDLibraryList list ("Kits And Bank", Rules::bankId, &listener, Pictures (false), false);
    list.setSize (39, 170);
    list.SetRows ({ "A", "B", "C", "D" });
    list.selectRow (2);
    // Clearing the selection is reported as well, with row -1, so a listener must be ready for a
    // row that does not exist.
    list.deselectAllRows();
    EXPECT_EQ (listener.calls, (juce::StringArray { "selected 2 VXD_BANK", "selected -1 VXD_BANK" }));
    // The list's id is the drag description, which is the text an edit list checks when a drag
    // arrives. An empty set of rows gives it too.
    EXPECT_EQ (list.getDragSourceDescription ({}).toString(), "VXD_BANK");
}

TEST_F (LibraryListTest, EditListsReportHoverMovesAndDropsOfTheirKindOnly)
{
    juce::Component source;
    using Details = juce::DragAndDropTarget::SourceDetails;
    VXDLibraryListDropTarget banks ("Kits And Bank", Rules::bankEditId, &listener, Pictures (false), false);
    banks.setSize (39, 170);
    banks.SetRows ({ "A", "B", "C", "D" });
    // A refused drag would not be delivered by JUCE; the calls below are made by hand, for the one
    // kind that is accepted.
    EXPECT_FALSE (banks.isInterestedInDragSource (Details (Rules::projectId, &source, { 5, 5 })));
    EXPECT_FALSE (banks.isInterestedInDragSource (Details (Rules::patternsId, &source, { 5, 5 })));
    ASSERT_TRUE (banks.isInterestedInDragSource (Details (Rules::bankId, &source, { 5, 5 })));
    // Entering at y 25 reports row 1 without selecting it. The move to y 45 selects row 2, so the
    // selection is reported before the hover.
    banks.itemDragEnter (Details (Rules::bankId, &source, { 5, 25 }));
    banks.itemDragMove (Details (Rules::bankId, &source, { 5, 45 }));
    banks.itemDropped (Details (Rules::bankId, &source, { 5, 65 }));
    // Four rows of 20 end at y 80, so y 150 is inside the list but on no row.
    banks.itemDropped (Details (Rules::bankId, &source, { 5, 150 }));
    EXPECT_EQ (listener.calls, (juce::StringArray { "bank over 1", "selected 2 VXD_BANK_EDIT", "bank over 2", "bank dropped 3",
                                                    "bank dropped -1" }))
        << "a drop below the last row reports -1";
    // The drops at y 65 and 150 left the selection where the last move had put it.
    EXPECT_EQ (banks.getSelectedRow (0), 2);
}

TEST_F (LibraryListTest, APatternDragMovesTheSelectionOnlyWhenFastNearAnEdge)
{
    juce::Component source;
    using Details = juce::DragAndDropTarget::SourceDetails;
    VXDLibraryListDropTarget patterns ("Pattern", Rules::patternsEditId, &listener, Pictures (false), false);
    // Sixteen rows of 20 need 320 pixels, so only about half of them fit and the list can scroll.
    patterns.setSize (67, 159);
    juce::StringArray names;
    for (int p = 1; p <= 16; ++p)
        names.add ("A " + juce::String (p));
    patterns.SetRows (names);
    EXPECT_EQ (patterns.GetLastDragY(), Rules::noDragY);
    patterns.itemDragEnter (Details (Rules::patternsId, &source, { 5, 50 }));
    // Steps of 4 stay under the limit all the way into the lower zone, ending at y 150. The only
    // report is the one from entering at y 50, which is row 2.
    for (int y = 50; y <= 150; y += 4)
        patterns.itemDragMove (Details (Rules::patternsId, &source, { 5, y }));
    EXPECT_EQ (listener.calls, juce::StringArray { "pattern over 2" }) << "slow moves select nothing";
    EXPECT_EQ (patterns.getSelectedRow (0), -1);
    // A jump of 20 pixels is fast, but y 130 is above the lower zone and selects nothing. It only
    // sets the starting point for the next move, 15 pixels down to y 145.
    patterns.itemDragMove (Details (Rules::patternsId, &source, { 5, 130 }));
    patterns.itemDragMove (Details (Rules::patternsId, &source, { 5, 145 }));
    EXPECT_EQ (patterns.getSelectedRow (0), 8) << "row 7 lies under y 145: the next one is chosen";
    EXPECT_EQ (listener.calls.strings.getLast(), "pattern over 8");
    patterns.itemDragExit (Details (Rules::patternsId, &source, { 5, 145 }));
    // Leaving forgets the last y, so a later drag is not measured against a position from this
    // one.
    EXPECT_EQ (patterns.GetLastDragY(), Rules::noDragY);
    // Row 8 starts at y 160, below the visible part, so selecting it scrolled the list. Going back
    // to the top makes y 30 mean row 1 again.
    patterns.scrollToEnsureRowIsOnscreen (0);
    patterns.itemDropped (Details (Rules::patternsId, &source, { 5, 30 }));
    EXPECT_EQ (listener.calls.strings.getLast(), "pattern dropped 1");
}

TEST_F (LibraryListTest, RandomRowsClicksAndDragsNeverBreakTheList)
{
    // A fixed seed makes a failing run repeat with the same build.
    std::mt19937 random (43);
    juce::Component source;
    using Details = juce::DragAndDropTarget::SourceDetails;
    VXDLibraryListDropTarget list ("Pattern", Rules::patternsEditId, &listener, Pictures (true), false);
    list.setSize (67, 159);
    MouseEvents mouse (list);
    // Only the first kind belongs to this list; the others reach the drag methods without the
    // interest check that JUCE would make first.
    const char* drags[] = { Rules::patternsId, Rules::bankId, Rules::projectId };
    for (int step = 0; step < 3000; ++step)
    {
        const int rows = (int) (random() % 20);
        // From -100 to 299, so positions above and below the 159-pixel list occur as well.
        const int y = (int) (random() % 400) - 100;
        switch (random() % 7)
        {
            case 0:
            {
                juce::StringArray names;
                for (int r = 0; r < rows; ++r)
                    names.add (juce::String (r));
                // The list may shrink to nothing while the current row, marks and last drag
                // position from earlier steps still refer to rows that are gone.
                list.SetRows (names);
                break;
            }
            // From -1 to 20, which includes no row and rows past the longest list of 19.
            case 1: list.SetCurrentRow ((int) (random() % 22) - 1); break;
            case 2: list.SetDimmed (random() % 2 == 0, (int) (random() % 22) - 1); break;
            case 3: list.itemDragMove (Details (drags[random() % 3], &source, { 5, y })); break;
            case 4: list.itemDropped (Details (drags[random() % 3], &source, { 5, y })); break;
            // From -2 to 17, so negative marks and marks beyond sixteen patterns are tried.
            case 5: list.SetPatternMark ((int) (random() % 20) - 2, random() % 2 == 0); break;
            // The clicked row is drawn independently of the list's present length and may not
            // exist.
            default: list.listBoxItemClicked (rows, mouse.Press (5, (float) juce::jmax (0, y), MouseEvents::right)); break;
        }
        // Painting is slow, so it happens on six of the 3000 steps, with whatever state has built
        // up by then.
        if (step % 500 == 0)
            list.createComponentSnapshot (list.getLocalBounds());
    }
    // Nothing is compared; the test passes by reaching this line without a crash or a failed
    // check.
    SUCCEED();
}
