// The cover flow panel without a display: which key its information area
// offers and what its labels show as covers are added, chosen and cleared.

#include "RecordingCoverFlowListener.h"

#include "VXD/gui/library/coverflow/CoverFlowComponent.h"
#include "VXD/gui/library/coverflow/CoverFlowInfo.h"

#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

TEST (CoverFlowInfoTest, EditOnTheLoadedProjectsCoverLoadOnAnyOtherNeitherWithoutCovers)
{
    using L = CoverFlowInfo::Labels;
    struct Case
    {
        int count, current, loaded;
        bool labelEmpty, edit, load;
        L labels;
    };
    // A count of zero comes first: with current and loaded both 3 no key shows, although they
    // match. With covers, a match gives edit and a mismatch load, and the match with empty labels
    // has them filled from the current cover.
    for (const Case c : { Case { 0, 0, 0, true, false, false, L::clear }, Case { 0, 3, 3, false, false, false, L::clear },
                          Case { 5, 3, 3, true, true, false, L::fillFromCurrent }, Case { 5, 4, 3, false, false, true, L::keep },
                          Case { 5, 0, 0, false, true, false, L::keep } })
    {
        const auto shown = CoverFlowInfo::Decide (c.count, c.current, c.loaded, c.labelEmpty);
        EXPECT_EQ (shown.edit, c.edit) << c.count << " " << c.current << " " << c.loaded;
        EXPECT_EQ (shown.load, c.load) << c.count << " " << c.current << " " << c.loaded;
        EXPECT_EQ (shown.labels, c.labels) << c.count << " " << c.current << " " << c.loaded;
    }
}

// The panel is not put on the desktop, so these tests need no window of their own. Members are
// destroyed in reverse order: the panel goes first, while the listener it points to and the
// toolkit are still there.
class CoverFlowPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel = std::make_unique<CoverFlowComponent> (&listener);
        panel->setSize (737, 189);
    }

    void AddCovers (int count)
    {
        for (int i = 0; i < count; ++i)
            panel->GetContext().AddCover ("Author " + juce::String (i), "Project " + juce::String (i),
                                          vexel_test::TestPicture (64, 64, juce::Colours::red));
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingCoverFlowListener listener;
    std::unique_ptr<CoverFlowComponent> panel;
};

TEST_F (CoverFlowPanelTest, TheViewStandsRightOfTheInformationAreaAndIsNamedForItsListener)
{
    auto& view = panel->GetContext();
    EXPECT_EQ (view.getName(), "CoverFlow");
    // 130 is the width of the information area: 737 - 130 leaves 607, and 4 of the 189 rows stay
    // below the view. Edit and load share one place, since they are not shown together.
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (130, 0, 607, 185));
    EXPECT_EQ (panel->GetEditButton().getPosition(), juce::Point<int> (26, 147));
    EXPECT_EQ (panel->GetLoadButton().getPosition(), juce::Point<int> (26, 147));
    EXPECT_EQ (panel->GetEditButton().getWidth(), 86);
}

TEST_F (CoverFlowPanelTest, WithNoCoversBothKeysAreHiddenAndBothLabelsEmpty)
{
    panel->ClearCovers();
    EXPECT_FALSE (panel->GetEditButton().isVisible());
    EXPECT_FALSE (panel->GetLoadButton().isVisible());
    EXPECT_TRUE (panel->GetProjectText().isEmpty());
    EXPECT_TRUE (panel->GetAuthorText().isEmpty());
}

TEST_F (CoverFlowPanelTest, TheLoadedProjectsCoverOffersEditAndAnotherOffersLoad)
{
    AddCovers (6);
    panel->SelectCover (3);
    panel->SetCurrentProjectIndex (3);
    EXPECT_TRUE (panel->GetEditButton().isVisible());
    EXPECT_FALSE (panel->GetLoadButton().isVisible());
    EXPECT_EQ (panel->GetProjectText(), "Project 3");
    EXPECT_EQ (panel->GetAuthorText(), "Author 3");

    panel->SelectCover (4);
    EXPECT_FALSE (panel->GetEditButton().isVisible());
    EXPECT_TRUE (panel->GetLoadButton().isVisible());
    EXPECT_EQ (panel->GetProjectText(), "Project 4");

    // triggerClick only posts a message, so the click reaches the listener once the loop has run.
    panel->GetLoadButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (listener.loads, 1);
    EXPECT_EQ (listener.edits, 0);
}

TEST_F (CoverFlowPanelTest, SelectingBeyondTheListMovesToTheLastCoverAndNamesIt)
{
    AddCovers (10);
    // Ten covers have indices 0 to 9, so 25 becomes 9, and the labels must follow the clamped
    // index, not the one asked for. At the other end -3 becomes 0.
    panel->SelectCover (25);
    EXPECT_EQ (panel->GetContext().GetCurrentIndex(), 9);
    EXPECT_EQ (panel->GetProjectText(), "Project 9");
    EXPECT_EQ (panel->GetAuthorText(), "Author 9");
    panel->SelectCover (-3);
    EXPECT_EQ (panel->GetContext().GetCurrentIndex(), 0);
}

TEST_F (CoverFlowPanelTest, TheViewClampsItsIndexAndNamesNothingOutsideTheList)
{
    auto& view = panel->GetContext();
    view.SetCurrentIndex (4);
    EXPECT_EQ (view.GetCurrentIndex(), 0) << "an empty list changes nothing";
    AddCovers (3);
    EXPECT_EQ (view.GetCoverCount(), 3);
    // With three covers, -1 and 3 are the nearest indices outside the list on either side; both
    // give an empty string instead of failing.
    EXPECT_EQ (view.GetCoverName (-1), "");
    EXPECT_EQ (view.GetCoverAuthor (3), "");
    EXPECT_EQ (view.GetCoverName (2), "Project 2");
    view.ClearCovers();
    EXPECT_EQ (view.GetCoverCount(), 0);
}

TEST_F (CoverFlowPanelTest, HidingThePanelEmptiesTheCoverFlow)
{
    AddCovers (4);
    // JUCE reports only a change of visibility, so the panel is shown first to make the hiding
    // count.
    panel->setVisible (true);
    panel->setVisible (false);
    EXPECT_EQ (panel->GetContext().GetCoverCount(), 0);
    EXPECT_FALSE (panel->GetContext().isVisible());
    EXPECT_TRUE (panel->GetProjectText().isEmpty());
}
