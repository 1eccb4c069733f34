/*
 * Drives the lower screen's sequencer and song pages as a user would and compares three things:
 * the pattern store, the undo history and what the views show. Clicks and strokes go straight to a
 * component's mouse methods, while button clicks, parameter changes and editor messages are given
 * a Pump before their effects are checked. Tests that write to the store directly refresh the view
 * before relying on its state. The fixture supplies the panel, the store and the scripted dialogs.
 */
#include "SeqPanelFixture.h"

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

TEST_F (SeqPanelTest, TheLowerScreenOpensOnTheSequencerPageAndItsKeysShowEachPage)
{
    EXPECT_EQ (panel->GetShownPage(), LowerScreenView::sequencer);
    EXPECT_TRUE (panel->GetPageButton (VXDSeqPanel::sequencerButton).getToggleState());
    EXPECT_TRUE (panel->GetSequencerView().isVisible());
    // The sequencer comes last, because it is already shown at the start and its key would have
    // nothing to change.
    const std::pair<int, int> keys[] = { { VXDSeqPanel::songButton, LowerScreenView::song },
                                         { VXDSeqPanel::preferencesButton, LowerScreenView::preferences },
                                         { VXDSeqPanel::sequencerButton, LowerScreenView::sequencer } };
    for (const auto& [button, page] : keys)
    {
        // triggerClick posts the click to the message loop, so the page changes during the Pump.
        panel->GetPageButton (button).triggerClick();
        Pump (10);
        EXPECT_EQ (panel->GetShownPage(), page);
        for (int other = 0; other < VXDSeqPanel::pageButtonCount; ++other)
            EXPECT_EQ (panel->GetPageButton (other).getToggleState(), other == button) << "one key lit at a time";
    }
    // Called without a key press: the page and the lit key have to move together on this path too.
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
    // Outside the edit band the strokes below would not be edits, so a change of layout fails here
    // with the row's height.
    ASSERT_TRUE (StepGrid::IsInEditBand (y, row.getHeight())) << row.getHeight();

    MouseEvents mouse (row);
    row.mouseDown (mouse.Press ((float) ColumnX (0), (float) y));
    // One drag event per column, because the row paints the columns where events land and does not
    // fill in between.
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
    // Redo has to bring the stroke back as a whole; its last step stands for the rest.
    ASSERT_TRUE (History().redo());
    EXPECT_EQ (Velocity (15, track), 64);

    // A second stroke from a lit step clears, as its own undo step.
    row.RefreshSteps();
    // Step 4 is lit, so the press makes this a clearing stroke. The drag goes from column 4
    // straight to 6 and so leaves 5 alone.
    row.mouseDown (mouse.Press ((float) ColumnX (4), (float) y));
    row.mouseDrag (mouse.Drag ((float) ColumnX (6), (float) y));
    row.mouseUp (mouse.Release ((float) ColumnX (6), (float) y));
    EXPECT_EQ (Velocity (4, track), 0);
    EXPECT_EQ (Velocity (5, track), 64) << "a column jumped over is not painted";
    EXPECT_EQ (Velocity (6, track), 0);
    // Steps 4 and 6 come back together, while the first stroke stays in place.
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
    // Count and description are noted before the click, as either one would show that the view had
    // recorded an edit of its own.
    const int before = History().getNumActionsInCurrentTransaction();
    const juce::String description = History().getUndoDescription();
    MouseEvents mouse (row);
    row.mouseDown (mouse.Press ((float) ColumnX (5), 20.0f));
    row.mouseUp (mouse.Release ((float) ColumnX (5), 20.0f));
    // The click's whole effect is this parameter, holding the step's number. No block is rendered
    // here, so the engine has not acted on it and the store still reads 0.
    EXPECT_FLOAT_EQ (processor->GetParameter (P::heldSteps), 5.0f);
    EXPECT_EQ (Velocity (5, drum), 0) << "the engine edits the step, not the view";
    EXPECT_EQ (History().getUndoDescription(), description);
    EXPECT_LE (History().getNumActionsInCurrentTransaction(), before);
}

// What the pages paint, by probes: a lit step key is brighter than an unlit
// one, and a bar of the song chain shows its pattern where an empty one does
// not, in every skin.
TEST_F (SeqPanelTest, TheSequencerAndSongPagesPaintWhatTheStoreHoldsInEverySkin)
{
    const int track = 1;
    ClearTrack (track);
    Reader().SetStepVelocity ((uint8_t) Bank(), (uint8_t) Pattern(), 3, (uint8_t) track, 100);
    // With a chain of two, bars 0 and 1 have patterns and bar 10, probed below, is a placeholder.
    Reader().SetSongChainLength (2);
    Reader().SetSongChainEntry (0, 5);
    Reader().SetSongChainEntry (1, 6);
    for (int skin = 0; skin < 4; ++skin)
    {
        SCOPED_TRACE (skin);
        Store (P::skin, (float) skin);
        panel->ShowSequencer();
        VXDTrackStepComp& row = panel->GetSequencerView().GetTracksView().GetRow (track).GetStepRow();
        row.RefreshSteps();
        // Page changes and key lights may be animated; a snapshot taken halfway would give a
        // brightness between the two states.
        Settle();
        ASSERT_TRUE (row.GetButton (3).IsLit());
        ASSERT_FALSE (row.GetButton (2).IsLit());
        juce::Image shot = panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
        const juce::Point<int> middle (19, 19);
        const float lit = Brightness (shot, *panel, row.GetButton (3), middle);
        const float unlit = Brightness (shot, *panel, row.GetButton (2), middle);
        // Brightness runs from 0 to 1, so the margin asks for a difference that can be seen, not a
        // rounding step.
        EXPECT_GT (lit, unlit + 0.2f) << lit << " against " << unlit;

        panel->ShowSong();
        VXDSongChainView& chain = panel->GetSongView().GetChainView();
        chain.Refresh();
        Settle();
        shot = panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
        VXDPatternSongButton& bar = chain.GetButton (0);
        VXDPatternSongButton& empty = chain.GetButton (10);
        EXPECT_FALSE (bar.IsPlaceholder());
        EXPECT_TRUE (empty.IsPlaceholder());
        // The same point is probed in both bars, a quarter across and half way down, so the bar's
        // content is the one difference.
        const juce::Point<int> inside (bar.getWidth() / 4, bar.getHeight() / 2);
        EXPECT_GT (Brightness (shot, *panel, bar, inside), Brightness (shot, *panel, empty, inside) + 0.2f);
    }
}

// Random presses, drags and releases over the rows and lane editors, with
// parameter changes and refresh messages between them: nothing breaks, and
// every stroke leaves the store within its ranges.
TEST_F (SeqPanelTest, RandomInputOnTheSequencerPageKeepsItWhole)
{
    // A fixed seed makes a failing run repeatable with the same build. The x() and y() arguments
    // below may be evaluated in either order, so another compiler can produce a different run.
    std::mt19937 random (35);
    const auto pick = [&random] (int n) { return (int) (random() % (uint32_t) n); };
    VXDSequencerView& view = panel->GetSequencerView();
    VXDTracksView& tracks = view.GetTracksView();
    const int parameters[] = { P::selectedDrum, P::shownStepPage, P::accentMode, P::patternLength, P::laneTool, P::automationToolRange,
                               P::songMode, P::shift, P::currentPattern };
    for (int step = 0; step < 3000; ++step)
    {
        VXDSequencerTrack& row = tracks.GetRow (pick (16));
        // Two of the eight draws are mouse strokes; the default is reached by 7 alone and lets
        // queued messages run in between.
        switch (pick (8))
        {
            case 0:
            case 1:
            {
                juce::Component& target = pick (2) == 0 ? (juce::Component&) row.GetStepRow() : (juce::Component&) row.GetLaneEditor();
                MouseEvents mouse (target);
                // Ctrl is held in about one stroke of three, Shift and Alt in one of four each, so
                // combinations come up as well. One set of modifiers lasts for the whole stroke.
                const int modifiers = MouseEvents::left | (pick (3) == 0 ? MouseEvents::ctrl : 0)
                                      | (pick (4) == 0 ? juce::ModifierKeys::shiftModifier : 0)
                                      | (pick (4) == 0 ? juce::ModifierKeys::altModifier : 0);
                // x runs from -40 to 719 and y from -20 to 139, so strokes also start, pass and
                // end outside the component.
                const auto x = [&] { return (float) (pick (760) - 40); };
                const auto y = [&] { return (float) (pick (160) - 20); };
                target.mouseDown (mouse.Press (x(), y(), modifiers));
                // Zero to five drags; with none the stroke is a plain click.
                for (int d = pick (6); d > 0; --d)
                    target.mouseDrag (mouse.Drag (x(), y(), modifiers));
                target.mouseUp (mouse.Release (x(), y(), modifiers));
                break;
            }
            case 2: row.SetExpanded (pick (2) == 0, true); break;
            // Gives -1 to 39. The lanes are 0 to 38, so one value below and one above the range
            // are tried too.
            case 3: row.SelectLane (pick (41) - 1); break;
            case 4: row.SelectTool (pick (5), pick (2) == 0); break;
            case 5:
            {
                const int id = parameters[pick ((int) std::size (parameters))];
                // Each parameter gets values of its own scale: the drum as index / 15, the length
                // as 1 to 64, the page as 0 to 3 and the others as 0 to 2.
                const float value = id == P::selectedDrum ? (float) pick (16) / 15.0f
                                    : id == P::patternLength ? (float) (1 + pick (64))
                                    : id == P::shownStepPage ? (float) pick (4)
                                                             : (float) pick (3);
                Store (id, value);
                break;
            }
            case 6: view.GetToolBar().SelectPage (pick (4)); break;
            default: Pump (1); break;
        }
        // Paints six times in the 3000 rounds, at 0, 500 and so on up to 2500, so that drawing
        // also meets the states the input leaves behind.
        if (step % 500 == 0)
            (void) panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
    }
    // The random changes may have left song mode on, so it is switched off and the messages
    // delivered before the final checks.
    Store (P::songMode, 0.0f);
    Pump (20);
    EXPECT_LE (tracks.CountExpandedRows(), 16);
    // Goes over all 64 steps, whatever length is set now, in the pattern that the random changes
    // left selected.
    for (int t = 0; t < 16; ++t)
        for (int s = 0; s < 64; ++s)
            ASSERT_LE (Velocity (s, t), 127) << t << " " << s;
    EXPECT_EQ (panel->GetShownPage(), LowerScreenView::sequencer);
}

// Expanding a row selects its drum and opens it on the velocity lane;
// selecting another drum closes it. "All" writes every lane switch of the
// track, and a lane switched back on lights "All" again.
TEST_F (SeqPanelTest, ARowOpensOnItsDrumAndItsLaneSwitchesFollowAll)
{
    VXDTracksView& tracks = panel->GetSequencerView().GetTracksView();
    VXDSequencerTrack& row = tracks.GetRow (4);
    row.GetExpandButton().triggerClick();
    Pump (20);
    EXPECT_TRUE (row.IsExpanded());
    EXPECT_EQ (row.getHeight(), 155);
    EXPECT_EQ (row.GetExpandButton().getButtonText(), "-");
    // Lane 38 is the velocity lane, the last of the 39.
    EXPECT_EQ (row.GetLane(), 38);
    EXPECT_NEAR (processor->GetParameter (P::selectedDrum) * 15.0f, 4.0f, 1.0e-3f);
    // Sixteen closed rows of 40 make 640, and an open one adds 120. The list has to grow with the
    // row, or the rows below it would be covered.
    EXPECT_EQ (tracks.getHeight(), 640 + 120);

    editor->SetParameter (NJGuiInterface::set, P::selectedDrum, 5.0f / 15.0f, true, 0, 0);
    Pump (20);
    EXPECT_FALSE (row.IsExpanded()) << "another drum closes the row";
    EXPECT_EQ (tracks.getHeight(), 640);

    VXDSequencerTrack& five = tracks.GetRow (5);
    five.SetExpanded (true, true);
    // The switches lie in one run of 39 per track, so track 5's velocity switch is at 39 * 5 + 38
    // = 233 from the first.
    const auto laneOn = [&] (int lane) { return processor->GetParameter (P::laneEnable + 39 * 5 + lane) != 0.0f; };
    // Lights the button without telling anyone, so that the click that follows turns it off
    // whatever its state was.
    five.GetAllButton().setToggleState (true, juce::dontSendNotification);
    five.GetAllButton().triggerClick(); // off
    Pump (20);
    for (int lane = 0; lane < 39; ++lane)
        ASSERT_FALSE (laneOn (lane)) << lane;
    EXPECT_FALSE (five.GetLaneEnableButton().getToggleState());
    // This button belongs to the lane shown, which is velocity because the row has just been
    // opened.
    five.GetLaneEnableButton().triggerClick(); // the velocity lane back on
    Pump (20);
    EXPECT_TRUE (laneOn (38));
    EXPECT_TRUE (five.GetAllButton().getToggleState());
    // "All" is lit while at least one lane is on, so it goes dark with the last one.
    five.GetLaneEnableButton().triggerClick(); // the only one off again
    Pump (20);
    EXPECT_FALSE (five.GetAllButton().getToggleState());
}

// Lengthening by bars copies the first bar into the new ones on every track,
// as one undo step; erasing asks first, and its cancel keeps the pattern.
TEST_F (SeqPanelTest, TheBarsChoiceCopiesBarsUndoablyAndEraseAsksFirst)
{
    VXDSequencerToolBar& toolBar = panel->GetSequencerView().GetToolBar();
    VXDPatternRecallInfoReader& reader = Reader();
    const auto bank = (uint8_t) Bank(), pattern = (uint8_t) Pattern();
    reader.ClearPattern (bank, pattern, true);
    reader.SetPatternLength (bank, pattern, 16);
    // At resolution 5 a whole note has 16 steps, so the 16-step pattern reads as one bar.
    reader.SetPatternResolution (bank, pattern, 5);
    // Track t gets its trig on step t, a diagonal, so a copy that mixed up tracks or steps would
    // show.
    for (uint8_t t = 0; t < 16; ++t)
        reader.SetStepVelocity (bank, pattern, (uint8_t) (t % 16), t, 77);
    // Step 40 is step 8 of the third bar. Track 0 has nothing on step 8, so the copy wipes this
    // trig and undo has to restore it.
    reader.SetStepVelocity (bank, pattern, 40, 0, 55); // past the length
    toolBar.RefreshTexts();
    EXPECT_EQ (toolBar.GetField (SequencerToolBarLogic::barsField).getButtonText(), "1");

    // Three bars of 16 steps give the length 48.
    toolBar.Choose (SequencerToolBarLogic::barsField, 3);
    EXPECT_EQ (reader.GetPatternLength (bank, pattern), 48);
    EXPECT_EQ (toolBar.GetField (SequencerToolBarLogic::barsField).getButtonText(), "3");
    EXPECT_EQ (toolBar.GetField (SequencerToolBarLogic::lengthField).getButtonText(), "48");
    for (uint8_t t = 0; t < 16; ++t)
    {
        // Step t of the first bar has to appear again at 16 + t and 32 + t; for track 3 that is 19
        // and 35.
        EXPECT_EQ (reader.GetStepVelocity (bank, pattern, (uint8_t) (16 + t), t), 77) << (int) t;
        EXPECT_EQ (reader.GetStepVelocity (bank, pattern, (uint8_t) (32 + t), t), 77) << (int) t;
    }
    // A page shows 16 steps and pages count from 0: 48 steps reach page 2, and page 3 would start
    // at step 48, past the end.
    EXPECT_TRUE (toolBar.GetPageButton (2).isEnabled());
    EXPECT_FALSE (toolBar.GetPageButton (3).isEnabled());
    ASSERT_TRUE (History().undo());
    EXPECT_EQ (reader.GetPatternLength (bank, pattern), 16);
    EXPECT_EQ (reader.GetStepVelocity (bank, pattern, 40, 0), 55) << "the overwritten step is back";
    // Step 17 held track 1's copied trig, so undo has to remove the copies as well as shorten the
    // pattern.
    EXPECT_EQ (reader.GetStepVelocity (bank, pattern, 16 + 1, 1), 0);

    // The dialog is answered from the script during the ErasePattern call, so the answer has to be
    // in place beforehand: 0 cancels and 1 goes ahead.
    dialogs.messageBoxAnswers = { 0 };
    toolBar.ErasePattern();
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Are you sure ?");
    EXPECT_TRUE (dialogs.messageBoxes[0].message.endsWith ("This action can NOT be undone!"));
    EXPECT_EQ (reader.GetStepVelocity (bank, pattern, 0, 0), 77) << "cancelled";
    dialogs.messageBoxAnswers = { 1 };
    toolBar.ErasePattern();
    EXPECT_EQ (reader.GetStepVelocity (bank, pattern, 0, 0), 0);
    EXPECT_EQ (reader.GetPatternLength (bank, pattern), 16) << "the header is kept";
}

// Each part of the two pages paints its second frame without allocating:
// texts, pictures and bars are made when they change, never per frame.
TEST_F (SeqPanelTest, ThePagesPaintWithoutAllocating)
{
    VXDSequencerView& view = panel->GetSequencerView();
    VXDSequencerTrack& row = view.GetTracksView().GetRow (1);
    // The row is opened and given a trig and an automation value, and the chain gets bars, a
    // selection and its pulse, so that the parts below have something to draw. Blank views could
    // pass without running the code that matters.
    row.SetExpanded (true, true);
    row.SelectLane (0);
    Reader().SetCutoffAutomation ((uint8_t) Bank(), (uint8_t) Pattern(), 1, 2, 0, 0.5f);
    Reader().SetStepVelocity ((uint8_t) Bank(), (uint8_t) Pattern(), 0, 1, 90);
    row.GetLaneEditor().Refresh();
    row.RefreshSteps();
    VXDSongView& song = panel->GetSongView();
    Reader().SetSongChainLength (3);
    song.GetChainView().Refresh();
    song.GetChainView().Select (0, 2);
    song.Pulse (true);
    Pump (20);

    struct Painted
    {
        const char* name;
        juce::Component* component;
    };
    // Parents are listed beside their children, so a failure names the smallest part that
    // allocates.
    const Painted painted[] = {
        { "panel", panel },
        { "sequencer tool bar", &view.GetToolBar() },
        { "track row", &row },
        { "step row", &row.GetStepRow() },
        { "step key", &row.GetStepRow().GetButton (0) },
        { "lane editor", &row.GetLaneEditor() },
        { "song page", &song },
        { "chain bar", &song.GetChainView().GetButton (0) },
        { "chain", &song.GetChainView() },
        { "letter key", &song.GetSongToolBar().GetKey (VXDSongToolBar::copyKey) },
        { "pattern key", &song.GetPatternCircle().GetPattern (3) },
    };
    // JUCE's own buffers come from malloc, so where only operator new is counted a zero would
    // prove little, and the test is skipped.
    if (! AudioThreadAllocationCounter::CountsMalloc())
        GTEST_SKIP() << "this build counts operator new only";
    for (const Painted& p : painted)
    {
        int draws = 0;
        EXPECT_EQ (AllocationsOfPaint (*p.component, draws), 0u) << p.name;
    }
}

// "Edit motion" on a knob brings the sequencer page up from another page and
// opens the knob's track on its lane; selecting a drum scrolls its row into
// view (rows 1 to 8 to the top, 9 to 16 to the bottom).
TEST_F (SeqPanelTest, EditMotionOpensTheKnobsLaneAndASelectedDrumScrollsIntoView)
{
    // Starts on the song page, so the message has to change the page and not just open a row.
    panel->ShowSong();
    auto message = std::make_unique<NJGuiMessage> (3u, 0);
    message->SetInt (0, 0);
    // The cutoff parameters follow one another by track, so + 2 is track 2's knob, and the message
    // has to open row 2 on lane 0.
    message->SetInt (1, P::trackFilterCutoff + 2);
    message->SetInt (2, 0);
    editor->SendGuiMessage (NJGuiMessageType::motionParameter, std::move (message), true);
    Pump (20);
    EXPECT_EQ (panel->GetShownPage(), LowerScreenView::sequencer);
    VXDTracksView& tracks = panel->GetSequencerView().GetTracksView();
    EXPECT_TRUE (tracks.GetRow (2).IsExpanded());
    EXPECT_EQ (tracks.GetRow (2).GetLane(), 0);

    juce::Viewport& viewport = panel->GetSequencerView().GetViewport();
    editor->SetParameter (NJGuiInterface::set, P::selectedDrum, 11.0f / 15.0f, true, 0, 0);
    Pump (20);
    // The controller panel's pads follow the selection to its bank, which
    // shows that half of the rows: either way the selected row is in view.
    const auto inView = [&] (int row) {
        const VXDSequencerTrack& track = tracks.GetRow (row);
        const int top = viewport.getViewPositionY();
        // The whole row has to fit between the top and bottom of the viewport; a row cut off at
        // either edge does not count.
        return track.getY() >= top && track.getBottom() <= top + viewport.getViewHeight();
    };
    EXPECT_TRUE (inView (11)) << viewport.getViewPositionY();
    EXPECT_GT (viewport.getViewPositionY(), 0) << "the rows of the second half are shown";
    editor->SetParameter (NJGuiInterface::set, P::selectedDrum, 2.0f / 15.0f, true, 0, 0);
    Pump (20);
    EXPECT_TRUE (inView (2)) << viewport.getViewPositionY();
    EXPECT_LE (viewport.getViewPositionY(), tracks.GetRow (2).getY());
    // Row 2 was opened by the motion message and closed when drum 11 was chosen. Selecting drum 2
    // again scrolls to it but does not open it.
    EXPECT_EQ (tracks.CountExpandedRows(), 0) << "choosing another drum closed the open row";
}

// Only a MIDI file or a REX loop is taken by a step row; a text file dragged
// over it is refused, and dropped all the same it leaves the store as it was.
TEST_F (SeqPanelTest, AStepRowTakesOnlyMidiFilesAndRexLoops)
{
    const juce::File folder (FreshTestFolder().string());
    // The name says MIDI and the content does not, so a refusal has to come from looking into the
    // file.
    const juce::File text = folder.getChildFile ("notes.mid");
    ASSERT_TRUE (text.replaceWithText ("not a MIDI file"));
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (96);
    juce::MidiMessageSequence notes;
    notes.addEvent (juce::MidiMessage::noteOn (10, 36, (juce::uint8) 100), 0.0);
    // At 96 ticks to the quarter note, 24 ticks are a sixteenth.
    notes.addEvent (juce::MidiMessage::noteOff (10, 36), 24.0);
    midi.addTrack (notes);
    const juce::File groove = folder.getChildFile ("groove.mid");
    {
        // The inner scope closes the stream, so the file is complete before the row examines it.
        juce::FileOutputStream out (groove);
        ASSERT_TRUE (out.openedOk() && midi.writeTo (out));
    }

    VXDTrackStepComp& row = panel->GetSequencerView().GetTracksView().GetRow (3).GetStepRow();
    EXPECT_FALSE (row.isInterestedInFileDrag ({ text.getFullPathName() }));
    EXPECT_TRUE (row.isInterestedInFileDrag ({ groove.getFullPathName() }));
    // No such file is written: a REX loop is accepted by its extension alone, in capitals too.
    EXPECT_TRUE (row.isInterestedInFileDrag ({ folder.getChildFile ("loop.RX2").getFullPathName() }));

    uint8_t* image = Reader().GetData();
    // A copy of the store's first 64 patterns, so that a stray write to a pattern other than the
    // current one is noticed as well.
    const std::vector<uint8_t> before (image, image + sizeof (NORVELL_VEXEL::Pattern) * 64);
    // Called although the row has refused the file, to show that the drop shadow is cleared and
    // the drop does nothing even then.
    row.fileDragEnter ({ text.getFullPathName() }, 10, 10);
    EXPECT_TRUE (row.IsShowingDropShadow());
    row.filesDropped ({ text.getFullPathName() }, 10, 10);
    EXPECT_FALSE (row.IsShowingDropShadow());
    // Gives an import put off to the message loop its chance to run before the bytes are compared.
    Pump (20);
    EXPECT_EQ (std::memcmp (before.data(), image, before.size()), 0) << "a refused file writes nothing";
}

// The controller's lights, as the kernel's event word carries them (its id in
// bits 16-23, on in bits 24-31): a pattern light lights the tool bar's pattern
// field, a bank light its bank field; in song mode a pattern light lights the
// bar that plays.
TEST_F (SeqPanelTest, LightEventsLightTheToolBarsFieldsAndTheSongsPlayingBar)
{
    const auto light = [&] (int id, bool on) {
        // Light 20 going on gives 0x01140253: 0x01 for on, 0x14 for the id, then the two fixed low
        // bytes 2 and 83.
        const uint32_t word = 83u | (2u << 8) | ((uint32_t) id << 16) | ((on ? 1u : 0u) << 24);
        // The message is handed over directly and handled within the call, so the checks need no
        // Pump.
        editor->DispatchKernelMessage (2, std::make_unique<NJKernelMessage> (&word, 1u));
    };
    VXDSequencerToolBar& toolBar = panel->GetSequencerView().GetToolBar();
    light (20, true);
    EXPECT_TRUE (toolBar.GetField (SequencerToolBarLogic::patternField).getToggleState());
    light (20, false);
    EXPECT_FALSE (toolBar.GetField (SequencerToolBarLogic::patternField).getToggleState());
    light (33, true);
    EXPECT_TRUE (toolBar.GetField (SequencerToolBarLogic::bankField).getToggleState());
    light (40, false);
    EXPECT_TRUE (toolBar.GetField (SequencerToolBarLogic::bankField).getToggleState()) << "another light changes nothing";

    VXDSongChainView& chain = panel->GetSongView().GetChainView();
    Reader().SetSongChainLength (4);
    chain.Refresh();
    // The same light is sent before and after song mode is switched on, so the mode is the one
    // thing that can explain the difference.
    light (17, true);
    EXPECT_FALSE (chain.GetButton (0).IsLit()) << "outside song mode";
    editor->SetParameter (NJGuiInterface::set, P::songMode, 1.0f, true, 0, 0);
    Pump (20);
    light (17, true);
    // Asks the chain which bar is at the song's position instead of assuming the first.
    EXPECT_TRUE (chain.GetButton (chain.GetSongPositionBar()).IsLit());
    editor->SetParameter (NJGuiInterface::set, P::songMode, 0.0f, true, 0, 0);
    Pump (20);
}

namespace
{
/** The integers of every message of one type the editor hands its views. */
class MessageRecorder : public NJGuiMessageListener
{
public:
    void guiMessageReceived (int, NJGuiMessage* message) override
    {
        // A null message is kept as an empty list, so the number of entries still equals the
        // number of messages heard.
        std::vector<int> ints;
        for (uint32_t i = 0; message != nullptr && i < message->GetNumInts(); ++i)
            ints.push_back (message->GetInts()[i]);
        heard.push_back (ints);
    }
    std::vector<std::vector<int>> heard;
};
} // namespace

// A row dropped on another asks the editor to copy its sequence there, or
// with Ctrl held to swap the two; a row dropped on itself asks nothing; the
// right-click menu's choice names the track, bank, pattern and lane.
TEST_F (SeqPanelTest, ARowDroppedOnAnotherAsksForACopyOrWithCtrlASwap)
{
    MessageRecorder copies, empties;
    editor->GetMessenger().AddGuiMessageListener (NJGuiMessageType::copyMoveSwap, &copies);
    editor->GetMessenger().AddGuiMessageListener (NJGuiMessageType::resetRequest, &empties);
    VXDTracksView& tracks = panel->GetSequencerView().GetTracksView();
    VXDSequencerTrack& two = tracks.GetRow (1);
    VXDSequencerTrack& seven = tracks.GetRow (6);
    dialogs.messageBoxAnswers = { 0, 0, 0 };
    // The first pass is a plain drag and the second has Ctrl held. The drop details carry no
    // modifiers, so Ctrl is given on the press and the drag.
    for (const int modifiers : { (int) MouseEvents::left, MouseEvents::left | MouseEvents::ctrl })
    {
        MouseEvents mouse (two);
        two.mouseDown (mouse.Press (300.0f, 20.0f, modifiers));
        two.mouseDrag (mouse.Drag (300.0f, 80.0f, modifiers));
        const juce::DragAndDropTarget::SourceDetails details (VXDSequencerTrack::dragDescription, &two, { 100, 10 });
        ASSERT_TRUE (seven.isInterestedInDragSource (details));
        seven.itemDragEnter (details);
        EXPECT_TRUE (seven.IsDragOver());
        seven.itemDropped (details);
        EXPECT_FALSE (seven.IsDragOver());
        // Row 1 dropped on itself, once in each pass, must not add an entry to the two expected
        // below.
        two.itemDropped (details);
        Pump (20);
    }
    // The two messages differ in their first number, 2 for the copy and 3 for the swap; the last
    // two are the source row 1 and the target row 6.
    EXPECT_EQ (copies.heard, (std::vector<std::vector<int>> { { 2, 5, 1, 6 }, { 3, 5, 1, 6 } }));

    // The menu's answer is scripted before the right click that opens it.
    dialogs.menuAnswers = { VXDSequencerTrack::emptyAllAutomations };
    MouseEvents mouse (seven);
    seven.mouseDown (mouse.Press (300.0f, 20.0f, MouseEvents::right));
    Pump (20);
    ASSERT_EQ (empties.heard.size(), 1u);
    EXPECT_EQ (empties.heard[0], (std::vector<int> { VXDSequencerTrack::emptyAllAutomations, 6, Bank(), Pattern(), seven.GetLane() }));
    // The recorders are locals, so they are taken off the messenger before they go out of scope.
    editor->GetMessenger().RemoveGuiMessageListener (NJGuiMessageType::copyMoveSwap, &copies);
    editor->GetMessenger().RemoveGuiMessageListener (NJGuiMessageType::resetRequest, &empties);
}

// The lane tools on the store: the pen sets a whole step of a cutoff lane (with
// Ctrl only its quarter), the eraser puts step positions back on the grid and
// takes trigs away on the velocity lane, which the step row then shows.
TEST_F (SeqPanelTest, TheLaneToolsWriteTheStoreAsTheirLanesMeanIt)
{
    const int track = 3;
    const auto bank = (uint8_t) Bank(), pattern = (uint8_t) Pattern();
    Reader().ClearPattern (bank, pattern, true);
    VXDSequencerTrack& row = panel->GetSequencerView().GetTracksView().GetRow (track);
    row.SetExpanded (true, true);
    VXDSequencerGraphComponent& lane = row.GetLaneEditor();
    const int h = lane.getHeight();
    ASSERT_GT (h, 20);
    // A press and release at one point, without a drag, then a Pump for updates that are posted.
    const auto stroke = [&] (float x, float y, int modifiers) {
        MouseEvents mouse (lane);
        lane.mouseDown (mouse.Press (x, y, modifiers));
        lane.mouseUp (mouse.Release (x, y, modifiers));
        Pump (10);
    };
    // The width shows 16 steps of four quarters, 64 parts, and 3 pixels more moves off the
    // boundary. In a lane 641 wide, quarter 1 of step 2 is at 640 * 9 / 64 + 3 = 93.
    const auto stepX = [&] (int step, int quarter) { return (float) ((lane.getWidth() - 1) * (step * 4 + quarter) / 64 + 3); };
    const auto cutoff = [&] (int step, int quarter) {
        return Reader().GetCutoffAutomation (bank, pattern, (uint8_t) track, (uint8_t) step, (uint8_t) quarter);
    };

    row.SelectLane (0);
    row.SelectTool (LaneToolPlan::pen, true);
    Pump (10);
    // Lands on quarter 1 at half height, yet all four quarters have to read about 0.5.
    stroke (stepX (2, 1), (float) h / 2.0f, MouseEvents::left);
    for (int q = 0; q < 4; ++q)
        EXPECT_NEAR (cutoff (2, q), 0.5f, 0.02f) << q;
    // A quarter of the way down is 1 - 0.25 = 0.75. With Ctrl the other three quarters stay
    // negative, which means unset.
    stroke (stepX (5, 2), (float) h / 4.0f, MouseEvents::left | MouseEvents::ctrl);
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ (cutoff (5, q) >= 0.0f, q == 2) << q;
    EXPECT_NEAR (cutoff (5, 2), 0.75f, 0.02f);

    row.SelectLane (37);
    // Moved off the grid directly in the store, so the lane is refreshed before the eraser is used
    // on it.
    Reader().SetStepShift (bank, pattern, 4, (uint8_t) track, 30);
    lane.Refresh();
    row.SelectTool (LaneToolPlan::eraser, true);
    Pump (10);
    EXPECT_EQ (lane.GetTool(), LaneToolPlan::eraser);
    stroke (stepX (4, 0), (float) h / 2.0f, MouseEvents::left);
    EXPECT_EQ (Reader().GetStepShift (bank, pattern, 4, (uint8_t) track), LaneTable::onTheGrid);

    Reader().SetStepVelocity (bank, pattern, 7, (uint8_t) track, 100);
    row.RefreshSteps();
    ASSERT_TRUE (row.GetStepRow().GetButton (7).IsLit());
    // The tool is not chosen again: the eraser has to survive the change of lane. A pen at half
    // height would leave a velocity near the middle and not 0.
    row.SelectLane (38);
    stroke (stepX (7, 0), (float) h / 2.0f, MouseEvents::left);
    EXPECT_EQ (Velocity (7, track), 0);
    EXPECT_FALSE (row.GetStepRow().GetButton (7).IsLit()) << "the step row follows";
}
