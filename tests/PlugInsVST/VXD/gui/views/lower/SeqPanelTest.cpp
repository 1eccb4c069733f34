#include "tests/PlugInsVST/VXD/gui/shell/EditorTestSupport.h"
#include "tests/support/MouseEvents.h"

#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/shell/LowerScreenView.h"
#include "VXD/gui/views/lower/VXDSeqPanel.h"
#include "VXD/gui/views/sequencer/StepGrid.h"
#include "VXD/gui/views/sequencer/VXDSequencerTrack.h"
#include "VXD/gui/views/sequencer/VXDTracksView.h"
#include "VXD/gui/views/sequencer/VXDTrackStepComp.h"
#include "VXD/gui/views/song/VXDSongChainView.h"
#include "VXD/gui/views/song/VXDSongToolBar.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetChunkManager.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
class SeqPanelTest : public EditorTest
{
protected:
    void SetUp() override
    {
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        editor = OpenEditor (*processor);
        ASSERT_NE (editor, nullptr);
        Pump (50);
        panel = dynamic_cast<VXDSeqPanel*> (&editor->GetContent()->GetSeqPanel());
        ASSERT_NE (panel, nullptr);
    }
    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    VXDPatternRecallInfoReader& Reader() { return processor->GetChunkManager()->GetPatternReader(); }
    juce::UndoManager& History() { return processor->GetUndoManager(); }
    int Bank() { return (int) processor->GetParameter (P::currentBank); }
    int Pattern() { return (int) processor->GetParameter (P::currentPattern); }
    uint8_t Velocity (int step, int track) { return Reader().GetStepVelocity ((uint8_t) Bank(), (uint8_t) Pattern(), (uint8_t) step, (uint8_t) track); }
    void ClearTrack (int track)
    {
        for (int s = 0; s < 64; ++s)
            Reader().SetStepVelocity ((uint8_t) Bank(), (uint8_t) Pattern(), (uint8_t) s, (uint8_t) track, 0);
    }
    static int ColumnX (int column) { return StepGrid::leftOffset + StepGrid::columnWidth * column + 20; }

    std::unique_ptr<VXDAudioProcessor> processor;
    std::unique_ptr<VXDEditorComponent> editor;
    VXDSeqPanel* panel = nullptr;
};
} // namespace

TEST_F (SeqPanelTest, TheLowerScreenOpensOnTheSequencerPageAndItsKeysShowEachPage)
{
    EXPECT_EQ (panel->GetShownPage(), LowerScreenView::sequencer);
    EXPECT_TRUE (panel->GetPageButton (VXDSeqPanel::sequencerButton).getToggleState());
    EXPECT_TRUE (panel->GetSequencerView().isVisible());
    const std::pair<int, int> keys[] = { { VXDSeqPanel::songButton, LowerScreenView::song },
                                         { VXDSeqPanel::preferencesButton, LowerScreenView::preferences },
                                         { VXDSeqPanel::sequencerButton, LowerScreenView::sequencer } };
    for (const auto& [button, page] : keys)
    {
        panel->GetPageButton (button).triggerClick();
        Pump (10);
        EXPECT_EQ (panel->GetShownPage(), page);
        for (int other = 0; other < VXDSeqPanel::pageButtonCount; ++other)
            EXPECT_EQ (panel->GetPageButton (other).getToggleState(), other == button) << "one key lit at a time";
    }
    panel->ShowSong();
    EXPECT_TRUE (panel->GetSongView().isVisible());
    EXPECT_FALSE (panel->GetSequencerView().isVisible());
    EXPECT_TRUE (panel->GetPageButton (VXDSeqPanel::songButton).getToggleState());
}

// A stroke over the 16 steps of a track that is not the selected drum writes
// them all, and one undo takes the whole stroke back.
TEST_F (SeqPanelTest, APaintStrokeAcrossSixteenStepsIsOneUndo)
{
    const int track = 1;
    ClearTrack (track);
    VXDTrackStepComp& row = panel->GetSequencerView().GetTracksView().GetRow (track).GetStepRow();
    row.RefreshSteps();
    const int y = 20;
    ASSERT_TRUE (StepGrid::IsInEditBand (y, row.getHeight())) << row.getHeight();

    MouseEvents mouse (row);
    row.mouseDown (mouse.Press ((float) ColumnX (0), (float) y));
    for (int c = 1; c < 16; ++c)
        row.mouseDrag (mouse.Drag ((float) ColumnX (c), (float) y));
    row.mouseDrag (mouse.Drag ((float) ColumnX (0), (float) y)); // back over the press column: nothing
    row.mouseUp (mouse.Release ((float) ColumnX (0), (float) y));
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (Velocity (s, track), 64) << s;
    EXPECT_EQ (History().getUndoDescription(), "Pattern Edit");

    ASSERT_TRUE (History().undo());
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (Velocity (s, track), 0) << "one undo, the whole stroke: " << s;
    ASSERT_TRUE (History().redo());
    EXPECT_EQ (Velocity (15, track), 64);

    // A second stroke from a lit step clears, as its own undo step.
    row.RefreshSteps();
    row.mouseDown (mouse.Press ((float) ColumnX (4), (float) y));
    row.mouseDrag (mouse.Drag ((float) ColumnX (6), (float) y));
    row.mouseUp (mouse.Release ((float) ColumnX (6), (float) y));
    EXPECT_EQ (Velocity (4, track), 0);
    EXPECT_EQ (Velocity (5, track), 64) << "a column jumped over is not painted";
    EXPECT_EQ (Velocity (6, track), 0);
    ASSERT_TRUE (History().undo());
    EXPECT_EQ (Velocity (4, track), 64);
    EXPECT_EQ (Velocity (6, track), 64);
}

TEST_F (SeqPanelTest, TheSelectedDrumsClickIsTheControllersStepKeyAndNoUndoStep)
{
    const int drum = (int) std::lround (processor->GetParameter (P::selectedDrum) * 15.0f);
    ClearTrack (drum);
    VXDTrackStepComp& row = panel->GetSequencerView().GetTracksView().GetRow (drum).GetStepRow();
    row.RefreshSteps();
    const int before = History().getNumActionsInCurrentTransaction();
    const juce::String description = History().getUndoDescription();
    MouseEvents mouse (row);
    row.mouseDown (mouse.Press ((float) ColumnX (5), 20.0f));
    row.mouseUp (mouse.Release ((float) ColumnX (5), 20.0f));
    EXPECT_FLOAT_EQ (processor->GetParameter (P::heldSteps), 5.0f);
    EXPECT_EQ (Velocity (5, drum), 0) << "the engine edits the step, not the view";
    EXPECT_EQ (History().getUndoDescription(), description);
    EXPECT_LE (History().getNumActionsInCurrentTransaction(), before);
}

// The chain's edits: the first edit of a gesture opens a transaction named
// by its action, and a tool bar paste or insert closes it, so the next edit
// is an undo step of its own. Places past the chain's 64 bars are refused.
TEST_F (SeqPanelTest, EachChainGestureIsOneNamedUndoStepAndNoEditReachesPastBarSixtyFour)
{
    panel->ShowSong();
    VXDSongChainView& chain = panel->GetSongView().GetChainView();
    VXDPatternRecallInfoReader& reader = Reader();
    reader.SetSongChainLength (4);
    for (int i = 0; i < 64; ++i)
        reader.SetSongChainEntry ((uint8_t) i, i < 4 ? (uint8_t) i : 0xFF);
    chain.Refresh();

    auto& toolBar = panel->GetSongView().GetSongToolBar();
    const auto press = [&toolBar] (int key) { toolBar.buttonClicked (&toolBar.GetKey (key)); };
    chain.Select (1, 2);
    press (VXDSongToolBar::copyKey);
    EXPECT_EQ (chain.GetClipboard(), (std::vector<int> { 1, 2 }));
    EXPECT_TRUE (toolBar.GetKey (VXDSongToolBar::pasteKey).isEnabled());
    chain.Select (2, 1);
    press (VXDSongToolBar::pasteKey);
    EXPECT_EQ (History().getUndoDescription(), "Paste Pattern in Song");
    EXPECT_FALSE (chain.IsTransactionOpen()) << "closed after a tool bar paste";
    EXPECT_EQ (reader.GetSongChainEntry (2), 1);
    EXPECT_EQ (reader.GetSongChainEntry (3), 2);
    chain.Select (0, 1);
    press (VXDSongToolBar::insertKey);
    EXPECT_EQ (History().getUndoDescription(), "Insert Pattern in Song");
    EXPECT_FALSE (chain.IsTransactionOpen());
    EXPECT_EQ (reader.GetSongChainLength(), 6);
    EXPECT_EQ (reader.GetSongChainEntry (0), 1);
    EXPECT_EQ (reader.GetSongChainEntry (1), 2);
    ASSERT_TRUE (History().undo());
    EXPECT_EQ (reader.GetSongChainLength(), 4) << "the insert alone is undone";
    EXPECT_EQ (reader.GetSongChainEntry (0), 0);
    EXPECT_EQ (reader.GetSongChainEntry (2), 1) << "the paste stays";

    const int length = reader.GetSongChainLength();
    chain.PasteClipboardAt (64);
    chain.InsertClipboardAt (64);
    chain.PasteClipboardAt (length + 1);
    chain.Select (64, 1);
    EXPECT_FALSE (chain.HasSelection()) << "no bar 65 to select";
    EXPECT_EQ (reader.GetSongChainLength(), length);
    chain.SetPasteTarget (64);
    chain.SetInsertTarget (70);
    EXPECT_LT (chain.GetTargetBar(), 64);

    // A full chain: an insert pushes the last bars out, never past bar 64.
    reader.SetSongChainLength (64);
    for (int i = 0; i < 64; ++i)
        reader.SetSongChainEntry ((uint8_t) i, (uint8_t) (i % 64));
    chain.Refresh();
    chain.Select (0, 2);
    chain.CopySelection();
    chain.InsertClipboardAt (10);
    chain.CloseTransaction();
    EXPECT_EQ (reader.GetSongChainLength(), 64);
    EXPECT_EQ (reader.GetSongChainEntry (10), 0);
    EXPECT_EQ (reader.GetSongChainEntry (63), 61);
}
