/*
 * Drives the song page inside a live sequencer panel and checks the chain of bars behind it. Edits
 * come in through tool bar keys, mouse events or direct calls on the chain view; the results are
 * read back from the pattern recall reader, which holds the chain's length and its 64 entries. The
 * undo history is shared by these paths, so the tests also watch where a transaction opens and
 * closes. After a test writes entries straight into the reader it calls Refresh before it works on
 * the view. The last test covers the pulse ring, ticked by hand.
 */
#include "tests/PlugInsVST/VXD/gui/views/lower/SeqPanelFixture.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/PaintAllocations.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestFolder.h"
#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJKernelMessage.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/shell/LowerScreenView.h"
#include "VXD/gui/views/lower/VXDSeqPanel.h"
#include "VXD/gui/views/sequencer/StepGrid.h"
#include "VXD/gui/views/sequencer/VXDSequencerTrack.h"
#include "VXD/gui/views/sequencer/VXDTracksView.h"
#include "VXD/gui/views/sequencer/VXDTrackStepComp.h"
#include "VXD/gui/views/song/VXDSongChainView.h"
#include "VXD/gui/views/song/VXDSongToolBar.h"
#include "VXD/gui/views/song/VXDPatternSongButton.h"
#include "VXD/gui/views/sequencer/VXDSequencerGraphComponent.h"
#include "VXD/gui/views/sequencer/LaneTable.h"
#include "VXD/gui/views/sequencer/LaneToolPlan.h"
#include "VXD/gui/views/sequencer/VXDStepSeqButton.h"
#include "VXD/gui/views/sequencer/VXDSequencerToolBar.h"
#include "VXD/gui/views/sequencer/VXDPlusMinusButton.h"
#include "VXD/gui/views/sequencer/VXDEnableMotionButton.h"
#include "VXD/gui/views/sequencer/VXDToolbarButton.h"
#include "VXD/gui/views/sequencer/VXDDraggableIconButton.h"
#include "platform/dialogs/DialogService.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include <gtest/gtest.h>
#include <cstring>
#include <limits>
#include <random>

#include <cstring>
#include <limits>
#include <random>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
/** The song page of an open editor's lower screen. */
class SongPageTest : public SeqPanelTest
{
};
} // namespace

// The chain's edits: the first edit of a gesture opens a transaction named
// by its action, and a tool bar paste or insert closes it, so the next edit
// is an undo step of its own. Places past the chain's 64 bars are refused.
TEST_F (SongPageTest, EachChainGestureIsOneNamedUndoStepAndNoEditReachesPastBarSixtyFour)
{
    panel->ShowSong();
    VXDSongChainView& chain = panel->GetSongView().GetChainView();
    VXDPatternRecallInfoReader& reader = Reader();
    reader.SetSongChainLength (4);
    // Bars 0 to 3 hold patterns 0 to 3; the bars past the length get 0xFF, which is no pattern
    // number.
    for (int i = 0; i < 64; ++i)
        reader.SetSongChainEntry ((uint8_t) i, i < 4 ? (uint8_t) i : 0xFF);
    chain.Refresh();

    auto& toolBar = panel->GetSongView().GetSongToolBar();
    const auto press = [&toolBar] (int key) { toolBar.buttonClicked (&toolBar.GetKey (key)); };
    chain.Select (1, 2);
    press (VXDSongToolBar::copyKey);
    EXPECT_EQ (chain.GetClipboard(), (std::vector<int> { 1, 2 }));
    EXPECT_TRUE (toolBar.GetKey (VXDSongToolBar::pasteKey).isEnabled());
    // One bar is selected but the clipboard holds two, and the paste writes both: the chain
    // becomes [0 1 1 2].
    chain.Select (2, 1);
    press (VXDSongToolBar::pasteKey);
    EXPECT_EQ (History().getUndoDescription(), "Paste Pattern in Song");
    EXPECT_FALSE (chain.IsTransactionOpen()) << "closed after a tool bar paste";
    EXPECT_EQ (reader.GetSongChainEntry (2), 1);
    EXPECT_EQ (reader.GetSongChainEntry (3), 2);
    // Inserting at bar 0 shifts the rest by two: [1 2 0 1 1 2].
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
    // All of these lie outside: 64 is one past the last bar, and length + 1 would leave a hole
    // after the chain. The length must stay 4.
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
    // Each bar holds its own number, so a shift can be read off: after two bars go in at 10, bar
    // 63 shows the former bar 61.
    for (int i = 0; i < 64; ++i)
        reader.SetSongChainEntry ((uint8_t) i, (uint8_t) (i % 64));
    chain.Refresh();
    chain.Select (0, 2);
    chain.CopySelection();
    chain.InsertClipboardAt (10);
    // The insert was called on the chain itself, not through the tool bar that closes the gesture,
    // so the test closes it.
    chain.CloseTransaction();
    EXPECT_EQ (reader.GetSongChainLength(), 64);
    EXPECT_EQ (reader.GetSongChainEntry (10), 0);
    EXPECT_EQ (reader.GetSongChainEntry (63), 61);
}

TEST_F (SongPageTest, RandomInputOnTheSongPageKeepsTheChainWithinItsSixtyFourBars)
{
    // The fixed seed gives the same sequence of draws on each run, so a failing step number can be
    // found again.
    std::mt19937 random (64);
    const auto pick = [&random] (int n) { return (int) (random() % (uint32_t) n); };
    panel->ShowSong();
    Settle();
    VXDSongChainView& chain = panel->GetSongView().GetChainView();
    VXDSongToolBar& toolBar = panel->GetSongView().GetSongToolBar();
    // The random points are spread over the chain's size, so the panel must be laid out first.
    ASSERT_GT (chain.getWidth(), 0);
    ASSERT_GT (chain.getHeight(), 0);
    MouseEvents mouse (chain);
    for (int step = 0; step < 3000; ++step)
    {
        const int modifiers = MouseEvents::left | (pick (3) == 0 ? juce::ModifierKeys::altModifier : 0);
        // A new point at each call, from 40 pixels left of the chain to 39 beyond its right edge.
        const auto x = [&] { return (float) (pick (chain.getWidth() + 80) - 40); };
        const auto y = [&] { return (float) (pick (chain.getHeight() + 40) - 20); };
        switch (pick (9))
        {
            case 0:
            case 1:
                chain.mouseDown (mouse.Press (x(), y(), modifiers));
                // With alt pressed at the start, about half of the drag moves come without it, as
                // if the key were let go midway.
                for (int d = pick (5); d > 0; --d)
                    chain.mouseDrag (mouse.Drag (x(), y(), pick (2) == 0 ? modifiers : MouseEvents::left));
                chain.mouseUp (mouse.Release (x(), y(), modifiers));
                break;
            case 2: toolBar.buttonClicked (&toolBar.GetKey (pick (VXDSongToolBar::keyCount))); break;
            // From -8 to 71, so both ends of the valid 0 to 63 are passed.
            case 3: chain.SetInsertTarget (pick (80) - 8); break;
            case 4: chain.SetPasteTarget (pick (80) - 8); break;
            case 5: chain.Select (pick (80) - 8, pick (20)); break;
            case 6: Store (P::songMode, (float) pick (2)); break;
            case 7: Store (P::songPosition, (float) pick (70)); break;
            // Just 8 lands here: one time in four an undo, else, or with an empty history, a
            // double click.
            default:
                if (pick (4) == 0 && History().canUndo())
                    History().undo();
                else
                    chain.mouseDoubleClick (mouse.Press (x(), y()));
                break;
        }
        ASSERT_LE (Reader().GetSongChainLength(), 64) << step;
        // Paints the page now and then in whatever state it has reached; the picture itself is not
        // used.
        if (step % 500 == 0)
            (void) panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
    }
    Store (P::songMode, 0.0f);
    Pump (20);
    EXPECT_LE (chain.GetSelectionStart(), 63);
}

// A selection dragged to a gap moves its bars there as one undo step, and
// the drag's end closes it: the next edit is a step of its own.
TEST_F (SongPageTest, ADraggedSelectionMovesItsBarsAsOneUndoStep)
{
    panel->ShowSong();
    Settle();
    VXDSongChainView& chain = panel->GetSongView().GetChainView();
    VXDPatternRecallInfoReader& reader = Reader();
    reader.SetSongChainLength (6);
    for (uint8_t i = 0; i < 64; ++i)
        reader.SetSongChainEntry (i, i < 6 ? i : 0xFF);
    chain.Refresh();
    const int w = chain.GetButton (0).getWidth();
    // Bars lie one button width plus a pixel apart, after a margin of 7.
    const auto barMiddle = [&] (int bar) { return juce::Point<float> ((float) ((w + 1) * bar + 7 + w / 2), 20.0f); };

    MouseEvents mouse (chain);
    // The first click just selects bar 1; a press on a bar already selected is what starts the
    // drag below.
    chain.mouseDown (mouse.Press (barMiddle (1).x, barMiddle (1).y));
    chain.mouseUp (mouse.Release (barMiddle (1).x, barMiddle (1).y));
    ASSERT_EQ (chain.GetSelectionStart(), 1);
    chain.mouseDown (mouse.Press (barMiddle (1).x, barMiddle (1).y));
    // The dragged bar has left the chain ([0 2 3 4 5]): the gap before its bar 4 is before pattern 5.
    const float gapBefore4 = (float) ((w + 1) * 4 + 9);
    chain.mouseDrag (mouse.Drag (gapBefore4, 20.0f));
    chain.mouseDrag (mouse.Drag (gapBefore4 + 1.0f, 20.0f));
    EXPECT_TRUE (chain.IsInsertMode());
    EXPECT_EQ (chain.GetTargetBar(), 4);
    chain.mouseUp (mouse.Release (gapBefore4 + 1.0f, 20.0f));
    EXPECT_FALSE (chain.IsTransactionOpen());
    std::vector<int> entries;
    // Reads as many entries as the length says; those behind it are not part of the song.
    for (uint8_t i = 0; i < reader.GetSongChainLength(); ++i)
        entries.push_back (reader.GetSongChainEntry (i));
    EXPECT_EQ (entries, (std::vector<int> { 0, 2, 3, 4, 1, 5 }));
    // Taking the bar out and putting it back are two changes to the chain but must share one
    // transaction.
    ASSERT_TRUE (History().undo());
    entries.clear();
    for (uint8_t i = 0; i < reader.GetSongChainLength(); ++i)
        entries.push_back (reader.GetSongChainEntry (i));
    EXPECT_EQ (entries, (std::vector<int> { 0, 1, 2, 3, 4, 5 })) << "one undo, the whole move";
}

// The ring around the pattern circle ticks twenty times a beat of the tempo
// parameter's law (10 + 290 v beats per minute) and fades in twenty ticks.
TEST_F (SongPageTest, TheSongPulseTicksTwentyTimesABeatAndFades)
{
    // 120 beats a minute put into the law backwards: a beat is 500 ms, a twentieth of it 25. The
    // ends are 10 and 300 beats a minute, 300 and 10 ms.
    EXPECT_EQ (VXDSongView::PulseIntervalMs ((120.0f - 10.0f) / 290.0f), 25);
    EXPECT_EQ (VXDSongView::PulseIntervalMs (0.0f), 300);
    EXPECT_EQ (VXDSongView::PulseIntervalMs (1.0f), 10);
    // A tempo that is not a number must still give an interval a timer can run on.
    EXPECT_GT (VXDSongView::PulseIntervalMs (std::numeric_limits<float>::quiet_NaN()), 0);

    VXDSongView& song = panel->GetSongView();
    song.Pulse (true);
    EXPECT_FLOAT_EQ (song.GetPulseLevel(), 1.0f);
    for (int tick = 0; tick < 10; ++tick)
        song.PulseTick();
    EXPECT_NEAR (song.GetPulseLevel(), 0.5f, 1.0e-4f);
    // 22 ticks in all, two more than the fade needs; the level must stop at exactly 0.
    for (int tick = 0; tick < 12; ++tick)
        song.PulseTick();
    EXPECT_EQ (song.GetPulseLevel(), 0.0f);
    song.PulseTick();
    EXPECT_EQ (song.GetPulseLevel(), 0.0f) << "no ring below nothing";
}
