/*
 * Checks that edits made in the sequencer and song views are what the engine plays. Each test
 * clears the patterns it uses, edits through mouse or drag events, and then looks at the pattern
 * store and, in most cases, at rendered audio. PlayedOnsets turns a run into the sample positions
 * where sounds start, and PlayedRms into one loudness figure. The engine advances when Render is
 * called, so parameter changes need rendered blocks before they can be heard.
 */
#include "tests/PlugInsVST/VXD/gui/shell/EditorPlaybackTest.h"
#include "tests/support/MouseEvents.h"

#include "tests/support/DrumVoiceRecipes.h"
#include "VXD/commands/TrackProgramTransfer.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/views/lower/VXDSeqPanel.h"
#include "VXD/gui/views/sequencer/StepGrid.h"
#include "VXD/gui/views/song/SongChainGeometry.h"
#include "VXD/gui/views/song/VXDPatternSelectButton.h"
#include "VXD/gui/views/song/VXDPatternSelectorToolBar.h"
#include "VXD/gui/views/song/VXDSongChainView.h"
#include "VXD/gui/views/sequencer/VXDSequencerGraphComponent.h"
#include "VXD/gui/views/sequencer/VXDSequencerTrack.h"
#include "VXD/gui/views/sequencer/VXDTrackStepComp.h"
#include "VXD/gui/views/sequencer/VXDTracksView.h"
#include "VXD/kernel/KernelBase.h"
#include "VXD/kernel/VXDSoftwareKernel.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetChunkManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
class SeqPanelPlaybackTest : public EditorPlaybackTest
{
protected:
    void SetUp() override
    {
        EditorPlaybackTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the editor could be used while null.
        if (HasFatalFailure())
            return;
        panel = dynamic_cast<VXDSeqPanel*> (&editor->GetContent()->GetSeqPanel());
        ASSERT_NE (panel, nullptr);
    }

    /** The blocks (of `block` frames) where a sound starts over `steps` steps played from a stop. */
    std::vector<int> PlayedOnsets (double steps, double& samplesPerStep)
    {
        // The project's own tempo, not the host's: a fresh instance's start
        // project has one of its own.
        processor->SetParameterWithFlags (P::followHostTempo, 0.0f, ParameterSetFlags { false, true });
        // The tempo parameter runs from 0 to 1 over 10 to 300 bpm: 0.5 gives 10 + 290 * 0.5 = 155.
        const double bpm = 10.0 + 290.0 * (double) processor->GetParameter (P::tempo);
        // A step is taken as a quarter of a beat: at 48000 Hz and 120 bpm that is 48000 * 60 / 120
        // / 4 = 6000 samples. A pattern at another resolution would need another divisor.
        samplesPerStep = rate * 60.0 / bpm / 4.0;
        const int blocks = (int) (samplesPerStep * steps / block);
        processor->SetParameterWithFlags (P::play, 1.0f, ParameterSetFlags { false, true });
        std::vector<float> peaks;
        for (int b = 0; b < blocks; ++b)
        {
            Render();
            peaks.push_back (std::max (buffer.getMagnitude (0, 0, block), buffer.getMagnitude (1, 0, block)));
        }
        processor->SetParameterWithFlags (P::play, 0.0f, ParameterSetFlags { false, true });
        // An onset: a block at least 12 dB above the loudest of the four before it, and above -40 dBFS.
        std::vector<int> onsets;
        for (int b = 0; b < (int) peaks.size(); ++b)
        {
            float before = 0.0f;
            // Near the start there are fewer than four earlier blocks; the first block has none,
            // so there the -40 dBFS floor alone decides.
            for (int k = std::max (0, b - 4); k < b; ++k)
                before = std::max (before, peaks[(size_t) k]);
            // The factor 4 is the 12 dB and 0.01 the -40 dBFS. A sound still ringing at a quarter
            // of the next hit's peak or more would hide that hit, so the voice has to die away
            // between trigs. Positions are whole multiples of a block, no finer.
            if (peaks[(size_t) b] > 0.01f && peaks[(size_t) b] > 4.0f * before)
                onsets.push_back (b * block);
        }
        return onsets;
    }

    /** The RMS of the main pair over `steps` steps played from a stop. */
    double PlayedRms (double steps)
    {
        const double bpm = 10.0 + 290.0 * (double) processor->GetParameter (P::tempo);
        const int blocks = (int) (rate * 60.0 / bpm / 4.0 * steps / block);
        processor->SetParameterWithFlags (P::play, 1.0f, ParameterSetFlags { false, true });
        double sum = 0.0;
        for (int b = 0; b < blocks; ++b)
        {
            Render();
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < block; ++i)
                    sum += (double) buffer.getSample (c, i) * buffer.getSample (c, i);
        }
        processor->SetParameterWithFlags (P::play, 0.0f, ParameterSetFlags { false, true });
        // Renders the tail away after the stop, so that it does not add to the next measurement.
        for (int b = 0; b < 400; ++b)
            Render();
        // Divides by the samples of both channels, so runs of different lengths compare directly.
        return std::sqrt (sum / (2.0 * blocks * block));
    }

    VXDSeqPanel* panel = nullptr;
};
} // namespace

// On the selected drum's row a click is the controller's step key: the engine
// toggles the step, as it does for the key on the unit.
TEST_F (SeqPanelPlaybackTest, AClickOnTheSelectedDrumsRowTogglesItsStepInTheEngine)
{
    // The drum is stored as index / 15. Rounding matters: 4 / 15 * 15 may come out just under 4,
    // and a plain cast would make it 3.
    const int drum = (int) std::lround (processor->GetParameter (P::selectedDrum) * 15.0f);
    VXDPatternRecallInfoReader& reader = processor->GetChunkManager()->GetPatternReader();
    const auto bank = (uint8_t) processor->GetParameter (P::currentBank), pattern = (uint8_t) processor->GetParameter (P::currentPattern);
    PatternStore::ClearPattern (reader.GetPatternStore().GetPattern (bank, pattern), true);
    VXDTrackStepComp& row = panel->GetSequencerView().GetTracksView().GetRow (drum).GetStepRow();
    // The pattern was cleared in the store, behind the view's back, so the row is refreshed before
    // it is clicked.
    row.RefreshSteps();
    MouseEvents mouse (row);
    const float x = (float) (StepGrid::leftOffset + StepGrid::columnWidth * 5 + 20);
    row.mouseDown (mouse.Press (x, 20.0f));
    row.mouseUp (mouse.Release (x, 20.0f));
    // The click reaches the store by way of the engine, so the wait both pumps messages and
    // renders blocks; either one alone could leave the step untouched.
    ASSERT_TRUE (PumpUntil ([&] { Render(); return reader.GetStepVelocity (bank, pattern, 5, (uint8_t) drum) != 0; }, 5000))
        << "the engine never toggled the step";
    for (int s = 0; s < 16; ++s)
    {
        if (s != 5)
        {
            EXPECT_EQ (reader.GetStepVelocity (bank, pattern, (uint8_t) s, (uint8_t) drum), 0) << s;
        }
    }
}

// Steps clicked in the view are the steps the engine plays: four clicks on a
// track's row, then play, give four onsets four steps apart, starting at the
// first step, and nothing between them.
TEST_F (SeqPanelPlaybackTest, ClickedStepsAreTheOnsetsOfTheRenderedOutput)
{
    const int track = 1; // not the selected drum: the clicks are the view's own edits
    // The recipe counts tracks from 1, the rows and the store from 0.
    ASSERT_TRUE (Load (DrumVoiceRecipes::Kick (track + 1)));
    VXDPatternRecallInfoReader& reader = processor->GetChunkManager()->GetPatternReader();
    const auto bank = (uint8_t) processor->GetParameter (P::currentBank), pattern = (uint8_t) processor->GetParameter (P::currentPattern);
    PatternStore::ClearPattern (reader.GetPatternStore().GetPattern (bank, pattern), true);
    reader.SetPatternLength (bank, pattern, 16);

    VXDTrackStepComp& row = panel->GetSequencerView().GetTracksView().GetRow (track).GetStepRow();
    row.RefreshSteps();
    MouseEvents mouse (row);
    for (const int column : { 0, 4, 8, 12 })
    {
        const float x = (float) (StepGrid::leftOffset + StepGrid::columnWidth * column + 20);
        row.mouseDown (mouse.Press (x, 20.0f));
        row.mouseUp (mouse.Release (x, 20.0f));
        ASSERT_TRUE (row.GetButton (column).IsLit()) << column;
    }
    // The store is checked before anything is played, so a wrong edit fails here and not as a
    // puzzling onset count.
    for (int s = 0; s < 16; ++s)
        ASSERT_EQ (reader.GetStepVelocity (bank, pattern, (uint8_t) s, (uint8_t) track) != 0, s % 4 == 0) << s;

    double samplesPerStep = 0.0;
    // Stops half a step before the 16-step pattern comes round again; its trig on the first step
    // would otherwise be a fifth onset.
    const std::vector<int> onsets = PlayedOnsets (15.5, samplesPerStep);
    ASSERT_EQ (onsets.size(), 4u);
    EXPECT_LT (onsets[0], samplesPerStep) << "the first on the first step";
    // Distances are taken from the first onset, so a constant output delay cancels out. The last
    // one should lie 4 * 3 = 12 steps on, give or take two blocks, as onsets are known to the
    // block only.
    for (size_t i = 1; i < onsets.size(); ++i)
        EXPECT_NEAR ((double) (onsets[i] - onsets[0]), 4.0 * (double) i * samplesPerStep, 2.0 * block) << i;
}

// A cutoff lane drawn low with the pen across the page closes the track's
// filter in what is heard; one undo takes the whole stroke back.
TEST_F (SeqPanelPlaybackTest, ALaneDrawnOnCutoffMovesTheHeardCutoff)
{
    const int track = 2;
    ASSERT_TRUE (Load (DrumVoiceRecipes::ClosedHat (track + 1)));
    VXDPatternRecallInfoReader& reader = processor->GetChunkManager()->GetPatternReader();
    const auto bank = (uint8_t) processor->GetParameter (P::currentBank), pattern = (uint8_t) processor->GetParameter (P::currentPattern);
    PatternStore::ClearPattern (reader.GetPatternStore().GetPattern (bank, pattern), true);
    reader.SetPatternLength (bank, pattern, 16);
    // A trig on every step keeps the sound going through the whole measurement, so the filter is
    // what changes the level.
    for (uint8_t s = 0; s < 16; ++s)
        reader.SetStepVelocity (bank, pattern, s, (uint8_t) track, 100);
    const double open = PlayedRms (8.0);
    // The levels below are compared as ratios to this one, so a silent voice has to fail here
    // first.
    ASSERT_GT (20.0 * std::log10 (open), -60.0);

    VXDSequencerTrack& row = panel->GetSequencerView().GetTracksView().GetRow (track);
    row.SetExpanded (true, true);
    row.SelectLane (0);
    VXDSequencerGraphComponent& lane = row.GetLaneEditor();
    ASSERT_TRUE (lane.isVisible());
    ASSERT_EQ (lane.GetLane(), 0);
    // Five pixels above the bottom edge, where the lane's values are near 0.
    const float low = (float) (lane.getHeight() - 5);
    MouseEvents mouse (lane);
    lane.mouseDown (mouse.Press (2.0f, low));
    // Moves of 9 pixels carry the pen over the page, and the release lands on the last pixel
    // column.
    for (int x = 10; x < lane.getWidth(); x += 9)
        lane.mouseDrag (mouse.Drag ((float) x, low));
    lane.mouseUp (mouse.Release ((float) lane.getWidth() - 1, low));
    for (uint8_t s = 0; s < 16; ++s)
        ASSERT_LT (reader.GetCutoffAutomation (bank, pattern, (uint8_t) track, s, 0), 0.1f) << (int) s;
    EXPECT_EQ (processor->GetUndoManager().getUndoDescription(), "Automation Edit");

    const double closed = PlayedRms (8.0);
    // -6 dB means that the RMS has dropped to less than about half.
    EXPECT_LT (20.0 * std::log10 (closed / open), -6.0) << "the lane closed the filter";

    ASSERT_TRUE (processor->GetUndoManager().undo());
    // A negative value marks a step without automation, so undo has to bring back that mark and
    // not merely a high cutoff.
    for (uint8_t s = 0; s < 16; ++s)
        EXPECT_LT (reader.GetCutoffAutomation (bank, pattern, (uint8_t) track, s, 0), 0.0f) << "unset again: " << (int) s;
    EXPECT_NEAR (20.0 * std::log10 (PlayedRms (8.0) / open), 0.0, 2.0);
}

// Patterns dragged from the circle into the chain's gaps make the song, and
// song mode plays it in that order: A2 (trigs on steps 1 and 9) then A1 (a
// trig on step 1) gives onsets at steps 0, 8 and 16; the other order would
// give 0, 16 and 24.
TEST_F (SeqPanelPlaybackTest, ASongChainBuiltByDraggingPatternsPlaysInThatOrder)
{
    const int track = 1;
    ASSERT_TRUE (Load (DrumVoiceRecipes::Kick (track + 1)));
    VXDPatternRecallInfoReader& reader = processor->GetChunkManager()->GetPatternReader();
    // Both patterns start with a trig and only the second has one on step 8, which makes their
    // order audible.
    for (uint8_t p = 0; p < 2; ++p)
    {
        PatternStore::ClearPattern (reader.GetPatternStore().GetPattern (0, p), true);
        reader.SetPatternLength (0, p, 16);
        reader.SetStepVelocity (0, p, 0, (uint8_t) track, 110);
    }
    reader.SetStepVelocity (0, 1, 8, (uint8_t) track, 110);
    reader.SetSongChainLength (0);
    for (uint8_t i = 0; i < 64; ++i)
        reader.SetSongChainEntry (i, 0xFF);

    panel->ShowSong();
    VXDSongChainView& chain = panel->GetSongView().GetChainView();
    chain.Refresh();
    VXDPatternSelectorToolBar& circle = panel->GetSongView().GetPatternCircle();
    const int w = chain.GetButton (0).getWidth();
    ASSERT_GT (w, 0);
    const auto dropInGapBefore = [&] (int pattern, int bar) {
        VXDPatternSelectButton& source = circle.GetPattern (pattern);
        // A bar takes its width plus one pixel, and 9 pixels into it is near its left edge: with a
        // width of 40, bar 1 gives 41 + 9 = 50. The 64 bars stand 16 to a row, so an eighth of the
        // height is the middle of the first of four rows. The y therefore suits bars 0 to 15.
        const juce::Point<int> at ((w + 1) * (bar % 16) + 9, chain.getHeight() / 8);
        const juce::DragAndDropTarget::SourceDetails details ("SONGPatternDrag", &source, at);
        ASSERT_TRUE (chain.isInterestedInDragSource (details));
        chain.itemDragEnter (details);
        // The calls come in the order a real drag makes them. By the end of the move the chain has
        // to be in insert mode with its target bar chosen, as the drop acts on that state.
        chain.itemDragMove (details);
        ASSERT_TRUE (chain.IsInsertMode());
        ASSERT_EQ (chain.GetTargetBar(), bar);
        chain.itemDropped (details);
    };
    dropInGapBefore (1, 0);
    // The gap before bar 1 lies after the single bar just placed, so this appends and the chain
    // reads 1, 0.
    dropInGapBefore (0, 1);
    ASSERT_EQ (reader.GetSongChainLength(), 2);
    EXPECT_EQ (reader.GetSongChainEntry (0), 1);
    EXPECT_EQ (reader.GetSongChainEntry (1), 0);
    EXPECT_FALSE (chain.IsTransactionOpen()) << "each drop is an undo step of its own";

    processor->SetParameterWithFlags (P::songMode, 1.0f, ParameterSetFlags { false, true });
    // Gives the engine some blocks to take up song mode before play starts.
    for (int b = 0; b < 50; ++b)
        Render();
    double samplesPerStep = 0.0;
    // Two patterns of 16 steps make 32; stopping at 31.5 keeps the song's repeat out of the count.
    const std::vector<int> onsets = PlayedOnsets (31.5, samplesPerStep);
    ASSERT_EQ (onsets.size(), 3u);
    EXPECT_LT (onsets[0], samplesPerStep);
    EXPECT_NEAR ((double) (onsets[1] - onsets[0]), 8.0 * samplesPerStep, 2.0 * block);
    EXPECT_NEAR ((double) (onsets[2] - onsets[0]), 16.0 * samplesPerStep, 2.0 * block);
    processor->SetParameterWithFlags (P::songMode, 0.0f, ParameterSetFlags { false, true });
}
