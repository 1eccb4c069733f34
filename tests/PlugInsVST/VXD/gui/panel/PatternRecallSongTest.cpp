// The full-size pattern recall section against a real instance: while a
// stopped song records, a clicked pattern goes into the song chain at the
// song position as one undo step, and no pattern selection is sent.

#include "tests/PlugInsVST/VXD/gui/shell/EditorTestSupport.h"

#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/panel/VXDPatternRecallSection.h"
#include "VXD/gui/panel/VXDVexelMiniSeqSectionStepComp.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetChunkManager.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
// Runs song-chain editing through a live processor and its editor. Both tests set the song, record
// and play parameters through the editor, pump messages until they have arrived, then call
// SelectPattern and read the chain entry back from the processor's pattern reader. The chain, the
// parameters and the undo history all belong to that one processor. A chain entry holds pattern +
// 16 * bank.
class PatternRecallSongTest : public EditorTest
{
protected:
    void SetUp() override
    {
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        editor = OpenEditor (*processor);
        ASSERT_NE (editor, nullptr);
        processor->prepareToPlay (44100.0, 64);
        Pump (50);
    }
    void TearDown() override
    {
        // The editor was opened on the processor, so it has to go first.
        editor.reset();
        processor.reset();
    }
    void Set (int id, float value) { editor->SetParameter (NJGuiInterface::set, id, value, true, 0, 0); }

    std::unique_ptr<VXDAudioProcessor> processor;
    std::unique_ptr<VXDEditorComponent> editor;
};
} // namespace

TEST_F (PatternRecallSongTest, ARecordingStoppedSongTakesTheClickedPatternAtItsPositionAsOneUndoStep)
{
    VXDPatternRecallInfoReader& reader = processor->GetChunkManager()->GetPatternReader();
    VXDVexelPatternRecallSection section (editor.get(), nullptr, 0, &reader, processor->GetUIEventManager());
    section.setSize (275, 230);
    // Entry 3 exists only from a length of 4 up, and the length has to be settled before the entry
    // is remembered for the undo check.
    if (reader.GetSongChainLength() < 4)
        reader.SetSongChainLength (4);
    const uint8_t before = reader.GetSongChainEntry (3);
    Set (P::songMode, 1.0f);
    Set (P::record, 1.0f);
    Set (P::play, 0.0f);
    Set (P::songPosition, 3.0f);
    Set (P::currentBank, 1.0f);
    Set (P::nextBankSelection, -1.0f);
    Pump (20);

    // Bank -1 together with a next bank selection of -1 leaves the current bank, 1, to decide: 2 +
    // 16 * 1 = 18.
    section.SelectPattern (2, -1);
    ASSERT_TRUE (PumpUntil ([&] { return reader.GetSongChainEntry (3) == 2 + 16 * 1; }))
        << "the pattern of the current bank at the song position";
    EXPECT_TRUE (processor->GetUndoManager().canUndo());
    // Undo is called a single time, so a write split over two steps would leave the entry changed.
    ASSERT_TRUE (processor->GetUndoManager().undo());
    ASSERT_TRUE (PumpUntil ([&] { return reader.GetSongChainEntry (3) == before; })) << "one undo takes it back";

    // Not recording: the selection goes to the editor instead, and the chain stays.
    Set (P::record, 0.0f);
    Pump (20);
    // Written to the chain, this would give 6 + 16 * 2 = 38; bank 2 has to turn up in the next
    // bank selection instead.
    section.SelectPattern (6, 2);
    Pump (50);
    EXPECT_EQ (reader.GetSongChainEntry (3), before);
    EXPECT_EQ (processor->GetParameter (P::nextBankSelection), 2.0f) << "the editor carried out the selection";
}

TEST_F (PatternRecallSongTest, TheSmallStripsPatternKeysWriteTheChainAndAPositionPastItWritesNothing)
{
    VXDPatternRecallInfoReader& reader = processor->GetChunkManager()->GetPatternReader();
    VXDVexelMiniSeqSectionStepComp strip (editor.get(), nullptr, 0, nullptr, 0, &reader, processor->GetUIEventManager());
    VXDVexelPatternRecallSection section (editor.get(), nullptr, 0, &reader, processor->GetUIEventManager());
    if (reader.GetSongChainLength() < 8)
        reader.SetSongChainLength (8);
    const uint8_t before = reader.GetSongChainEntry (3);
    Set (P::songMode, 1.0f);
    Set (P::record, 1.0f);
    Set (P::play, 0.0f);
    Set (P::songPosition, 3.0f);
    Pump (20);
    // An explicit bank is used as given: 5 + 16 * 2 = 37.
    strip.SelectPattern (5, 2);
    ASSERT_TRUE (PumpUntil ([&] { return reader.GetSongChainEntry (3) == 5 + 16 * 2; })) << "the strip's pattern key at the song position";
    ASSERT_TRUE (processor->GetUndoManager().undo());
    ASSERT_TRUE (PumpUntil ([&] { return reader.GetSongChainEntry (3) == before; }));

    // 3145 names no bar of the chain: neither the strip nor the recall section wraps it onto one
    // (259 was written at bar 3 before).
    Set (P::songPosition, 259.0f);
    Pump (20);
    // If the parameter limits its value, the position names a real bar again and the rest would
    // prove nothing.
    if (processor->GetParameter (P::songPosition) < 64.0f)
        GTEST_SKIP() << "the parameter keeps the song position inside the chain";
    // Emptied first, so that canUndo below speaks for the two selections alone.
    processor->GetUndoManager().clearUndoHistory();
    strip.SelectPattern (7, 1);
    section.SelectPattern (9, 1);
    // A write that must not happen cannot be waited for, so this pumps for a fixed time. 259
    // leaves 3 modulo 64 and modulo 256, so a wrapped position would show up in entry 3.
    Pump (50);
    EXPECT_EQ (reader.GetSongChainEntry (3), before);
    EXPECT_FALSE (processor->GetUndoManager().canUndo()) << "nothing was written";
}
