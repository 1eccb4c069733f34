// The browser's filter columns and buttons: which picture an image button
// shows, how a column's tags become the selected values of its criterion,
// and what the pages read of columns and buttons alike.

#include "FakeFilterSource.h"

#include "VXD/gui/browser/BrowserButtonPicture.h"
#include "VXD/gui/browser/FilterSelection.h"
#include "VXD/gui/browser/VXDBrowserButton.h"
#include "VXD/gui/browser/VXDBrowserToggleButton.h"
#include "VXD/gui/browser/VXDFilterBrowserList.h"
#include "VXD/gui/browser/VXDListItemButton.h"
#include "VXD/gui/browser/VXDNonRoundedFilterBrowserList.h"

#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using vexel_test::FakeFilterSource;

namespace
{
using Picture = BrowserButtonPicture::Picture;

/** Runs the message loop until the asynchronous clicks made so far have arrived. */
void DeliverClicks()
{
    // Messages are handled in the order they were posted, so once this callback has run, the
    // clicks posted before it have run too. The captured local stays valid because the function
    // does not return before then.
    bool reached = false;
    juce::MessageManager::callAsync ([&reached] { reached = true; });
    while (! reached)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

class FilterColumnTest : public ::testing::Test
{
protected:
    // The values are deliberately unsorted and of mixed case: row order follows this list, while
    // reported selections are sorted.
    FilterColumnTest() { source.offered["Style"] = { "dub", "Techno", "House", "acid" }; }

    juce::ScopedJuceInitialiser_GUI toolkit;
    FakeFilterSource source;
};
} // namespace

TEST (BrowserButtonPictureTest, ToggledOnWinsThenPressedOrJogMarkThenMouseOver)
{
    // (toggle, down, jog mark, mouse over) → picture, for every combination.
    for (int bits = 0; bits < 16; ++bits)
    {
        // One bit per input. For example 12 is jog mark plus mouse over and expects pressed, while
        // 13 adds the toggle and expects toggled on.
        const bool on = bits & 1, down = bits & 2, mark = bits & 4, over = bits & 8;
        const Picture expected = on ? Picture::toggledOn : (down || mark) ? Picture::pressed : over ? Picture::mouseOver : Picture::normal;
        EXPECT_EQ (BrowserButtonPicture::Choose (on, down, mark, over), expected) << "combination " << bits;
    }
    EXPECT_EQ (BrowserButtonPicture::Choose (false, false, true, true), Picture::pressed) << "marked and hovered";
}

// The steps build on one another, since one selection runs through the whole table. Sorting goes
// by character code, where "T" comes before "d", so "Techno" precedes "dub" although it was added
// later.
TEST (FilterSelectionTest, EachTagOnceSortedCapitalsFirstWhateverTheClickOrder)
{
    const struct
    {
        const char* tag;
        bool on;
        juce::StringArray after;
    } steps[] = {
        { "dub", true, { "dub" } },
        { "Techno", true, { "Techno", "dub" } },
        { "dub", true, { "Techno", "dub" } },          // already on: not twice
        { "acid", false, { "Techno", "dub" } },        // never on: unchanged
        { "Acid", true, { "Acid", "Techno", "dub" } }, // capitals before small letters
        { "Techno", false, { "Acid", "dub" } },
    };
    FilterSelection selection;
    for (const auto& step : steps)
    {
        selection.Set (step.tag, step.on);
        EXPECT_EQ (selection.GetTags(), step.after) << step.tag << (step.on ? " on" : " off");
    }
}

// Constructing a column does three things at once: it names the attribute for its key, reports an
// empty selection and registers as a listener. After that, each click sends the whole selection
// again, not just the tag that changed.
TEST_F (FilterColumnTest, AColumnKeepsItsCriterionAndReportsEveryClickSorted)
{
    VXDFilterBrowserList column (source, "Style", 6);
    column.setSize (150, 300);
    EXPECT_EQ (source.attributes[6], "Style");
    ASSERT_EQ (source.reports.size(), 1u);
    EXPECT_TRUE (source.reports[0].second.isEmpty()) << "the criterion starts with nothing selected";
    EXPECT_EQ (source.listeners.count (&column), 1u);
    EXPECT_EQ (column.GetNumItems(), 4);
    EXPECT_EQ (column.getNumRows(), 4);
    EXPECT_EQ (column.GetComponent(), &column);

    // Rows follow the offered order, so these clicks are dub, House, Techno and Techno again. The
    // last one switches the tag back off.
    for (int row : { 0, 2, 1, 1 })
    {
        auto* button = column.GetRowButton (row);
        ASSERT_NE (button, nullptr) << row;
        EXPECT_EQ (button->getButtonText(), source.offered["Style"][row]);
        button->triggerClick();
        // triggerClick only posts the click, so it has to be delivered before the next row is
        // handled, or the reports could not be counted one by one.
        DeliverClicks();
    }
    // dub, House, Techno on, then Techno off again: each reported, sorted.
    ASSERT_EQ (source.reports.size(), 5u);
    // Report 0 is the empty one from the constructor, so report 3 belongs to the third click and
    // holds three tags. The fourth click then leaves House and dub.
    EXPECT_EQ (source.reports[3].second, (juce::StringArray { "House", "Techno", "dub" }));
    EXPECT_EQ (source.criteria[6], (juce::StringArray { "House", "dub" }));
    EXPECT_TRUE (column.GetRowButton (0)->getToggleState());
    EXPECT_FALSE (column.GetRowButton (1)->getToggleState());
    EXPECT_EQ (column.GetItemText(), "") << "the column's own item texts are never filled";
}

// Both kinds of reset must end in an empty selection. They differ only in whether the values are
// read again from the filter manager.
TEST_F (FilterColumnTest, ResetAndClearSwitchEveryVisibleTagOffAndReportAnEmptySelection)
{
    for (const bool reload : { true, false })
    {
        source.reports.clear();
        VXDFilterBrowserList column (source, "Style", 0);
        column.setSize (150, 300);
        for (int row : { 0, 3 })
        {
            column.GetRowButton (row)->triggerClick();
            DeliverClicks();
        }
        ASSERT_EQ (source.criteria[0].size(), 2);
        // A fifth value is added without telling the column, so the item count shows whether the
        // reset read the values again: 5 with a reload, 4 without.
        source.offered["Style"].add ("Dub Techno");
        column.Reset (reload);
        EXPECT_TRUE (column.GetSelectedValues().isEmpty());
        EXPECT_TRUE (source.criteria[0].isEmpty()) << "reload " << reload;
        EXPECT_EQ (column.GetNumItems(), reload ? 5 : 4) << "a reload reads the values again";
        // A row may have no button, hence the null check.
        for (int row = 0; row < column.getNumRows(); ++row)
            if (auto* button = column.GetRowButton (row))
            {
                EXPECT_FALSE (button->getToggleState()) << "row " << row << " reload " << reload;
            }
        // Takes the extra value out again, so that the second pass also starts from four.
        source.offered["Style"].removeString ("Dub Techno");
    }

    // An attribute without values: an empty column whose reset only reports the empty selection.
    VXDFilterBrowserList empty (source, "Bank", 1);
    empty.setSize (150, 300);
    // Construction has already reported an empty selection. Clearing here makes the single report
    // counted below the one from Reset.
    source.reports.clear();
    empty.Reset (true);
    EXPECT_EQ (empty.GetNumItems(), 0);
    ASSERT_EQ (source.reports.size(), 1u);
    EXPECT_EQ (source.reports[0], (std::pair<int, juce::StringArray> { 1, {} }));

    VXDNonRoundedFilterBrowserList square (source, "Style", 2);
    square.setSize (150, 300);
    const juce::Image shot = square.createComponentSnapshot (square.getLocalBounds(), true, 1.0f);
    // A rounded corner would not fill this outermost pixel with the plain background colour.
    EXPECT_EQ (shot.getPixelAt (0, 0), juce::Colour (0xff0f1d2a)) << "the top corners are square";
}

// The inner block ends the column's life before the source's. A column that stayed registered
// would leave a dangling pointer for the next Notify.
TEST_F (FilterColumnTest, AColumnLeavesItsFilterManagerWhenItGoes)
{
    {
        VXDFilterBrowserList column (source, "Style", 6);
        source.Notify(); // ignored
        EXPECT_EQ (source.listeners.size(), 1u);
    }
    EXPECT_TRUE (source.listeners.empty());
}

TEST_F (FilterColumnTest, ButtonsShowTheirPictureAndAnswerAsOneItem)
{
    // Each picture is one flat colour taken from its state number, so a single pixel tells which
    // picture was drawn. The checks below show the order of the constructor's pictures: 0 is
    // toggled on, 1 normal and 3 pressed.
    const auto picture = [] (int state) { return vexel_test::TestPicture (87, 34, vexel_test::StateColour (state)); };
    VXDBrowserButton clear ("Clear (all)", picture (0), picture (1), picture (2), picture (3));
    EXPECT_EQ (clear.getWidth(), 87);
    EXPECT_EQ (clear.getHeight(), 34);
    EXPECT_EQ (clear.GetNumItems(), 1);
    EXPECT_EQ (clear.GetItemText(), "Clear (all)");
    EXPECT_EQ (clear.GetComponent(), &clear);
    // Samples near the middle of the 87 by 34 picture, away from its edges.
    const auto shown = [&clear] { return clear.createComponentSnapshot (clear.getLocalBounds(), true, 1.0f).getPixelAt (40, 17); };
    EXPECT_EQ (shown(), vexel_test::StateColour (1)) << "normal";
    clear.SetSelected (true);
    EXPECT_TRUE (clear.IsSelected());
    EXPECT_EQ (shown(), vexel_test::StateColour (3)) << "the jog mark shows pressed";
    // The jog mark is still set at this point, so the check shows the toggled picture winning over
    // the pressed one.
    clear.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (shown(), vexel_test::StateColour (0)) << "toggled on wins";

    VXDBrowserToggleButton tag ("Techno");
    tag.setSize (120, 20);
    EXPECT_FALSE (tag.getToggleState());
    EXPECT_EQ (tag.GetItemText(), "Techno");
    EXPECT_EQ (tag.GetNumItems(), 1);
    int clicks = 0;
    tag.onClick = [&clicks] { ++clicks; };
    // The counter must still be 0 right after this call and become 1 only when the message loop
    // has run, so callers cannot rely on the effect of TriggerClick at once.
    tag.TriggerClick();
    EXPECT_EQ (clicks, 0) << "a click made by code arrives later";
    DeliverClicks();
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (tag.getToggleState());

    VXDListItemButton up ("anything");
    up.setSize (100, 20);
    up.triggerClick();
    DeliverClicks();
    EXPECT_TRUE (up.getToggleState()) << "clicking toggles it";
    EXPECT_EQ (up.createComponentSnapshot (up.getLocalBounds(), true, 1.0f).getPixelAt (50, 18), juce::Colour (0xff0f1d2a));
    up.highlighted = true;
    // Near the top edge, where the unhighlighted item was sampled near the bottom. The tolerance
    // of 1 allows for rounding in the gradient.
    EXPECT_NEAR (up.createComponentSnapshot (up.getLocalBounds(), true, 1.0f).getPixelAt (50, 2).getRed(), 0x94, 1) << "the highlight's gradient";
}
