/*
 * Runs single-entry writes and run edits (delete, insert, paste) of the song chain and checks what
 * each leaves behind. An edit is built as an action on the rig's pattern reader and mostly handed
 * to PerformUndoableAction, so the chain, the undo history, the parameter store and the commands
 * drained from the rig can be compared after one call. Tests fill the chain directly through the
 * reader, outside the history, so an undo can reach no further back than that filling. Chain
 * values come from one formula shared by MakeChain and Run, which lets an expected result be
 * written as pieces of the starting chain.
 */
#include "UIEventManagerRig.h"

#include "VXD/commands/VXDSongAction.h"
#include "VXD/commands/VXDSongEditAction.h"
#include "VXD/formats/SongChain.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
using Chain = std::vector<int>;
// Held as int so it can stand in a Chain beside entries widened from the reader's bytes; writes to
// the reader cast it back to uint8_t.
constexpr int empty = SongChain::emptyEntry;

class SongActionTest : public ::testing::Test
{
protected:
    /** The chain's entries up to its length, then what follows up to `extra` more entries. */
    Chain Entries (int extra = 0)
    {
        // The end is cut at 64, so Entries (64) gives the whole chain whatever its length is. With
        // length 4, Entries (2) gives the four entries in use and the two behind them, which shows
        // whether an edit touched anything past the end.
        Chain chain;
        const int end = std::min (64, (int) reader.GetSongChainLength() + extra);
        for (int i = 0; i < end; ++i)
            chain.push_back (reader.GetSongChainEntry ((uint8_t) i));
        return chain;
    }

    /** A chain 10, 11, 12, ... of `length` entries, the rest empty. */
    void MakeChain (int length)
    {
        // All 64 entries are written, not just the first `length`, so nothing of an earlier case
        // is left behind the end. The remainder keeps the values in 10 to 63, inside the pattern
        // ids: entry 53 holds 63 and entry 54 starts again at 10.
        for (int i = 0; i < 64; ++i)
            reader.SetSongChainEntry ((uint8_t) i, i < length ? (uint8_t) (i % 54 + 10) : (uint8_t) empty);
        reader.SetSongChainLength ((uint8_t) length);
    }

    // The values MakeChain gives to `count` entries from entry `first` on, so Run (5, 5) is 15 to
    // 19. It must use the same formula as MakeChain, or the expected chains no longer match.
    static Chain Run (int first, int count)
    {
        Chain chain;
        for (int i = 0; i < count; ++i)
            chain.push_back ((first + i) % 54 + 10);
        return chain;
    }

    // The rig has to be declared before the two references below, because they bind to parts of it
    // and members are initialised in the order of their declaration.
    UIEventManagerRig rig;
    VXDPatternRecallInfoReader& reader = rig.chunks.GetPatternReader();
    juce::UndoManager& history = rig.host.undoManager;
};

// Joins the parts in order; an empty part adds nothing. Expected chains are built with it from the
// untouched runs around an edit.
Chain Concat (std::initializer_list<Chain> parts)
{
    Chain all;
    for (const Chain& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}
} // namespace

// Writes the entry the song stands on. The value is bank * 16 + pattern, so 2 * 16 + 7 = 39 must
// show up as bank 2 and pattern 7, and the old entry 15 as bank 0 and pattern 15 after the undo.
TEST_F (SongActionTest, AnEntryIsWrittenAndUndoneAndThePlayingPatternFollowsWhereTheSongIs)
{
    MakeChain (8);
    rig.handler.SetValue (P::songPosition, 5.0f);
    // Takes out what has been sent so far, so that the selections counted below come from the edit
    // alone.
    rig.Drain();
    ASSERT_TRUE (rig.events->PerformUndoableAction (std::make_unique<VXDSongAction> (reader, *rig.events, 5, 2 * 16 + 7)));
    EXPECT_EQ (reader.GetSongChainEntry (5), 39);
    EXPECT_EQ (rig.handler.GetValue (P::editedSongEntry), 39.0f);
    EXPECT_EQ (rig.handler.GetValue (P::currentBank), 2.0f);
    EXPECT_EQ (rig.handler.GetValue (P::currentPattern), 7.0f);
    auto sent = rig.Drain();
    int sentSelections = 0;
    for (const Sent& s : sent)
        if (s.Opcode() == KernelOpcode::Long (KernelOpcode::setParameter))
        {
            // The parameter id sits in bits 8 to 23 of the header. Other parameters, such as the
            // shown entry, may be sent too, so just the bank and pattern ids are counted.
            const int id = (int) ((s.Header() >> 8) & 0xffff);
            sentSelections += id == P::currentBank || id == P::currentPattern ? 1 : 0;
        }
    EXPECT_EQ (sentSelections, 2) << "the kernel plays the new pattern";
    EXPECT_EQ (UIEventManagerRig::StatusTexts (sent), (std::vector<std::string> { "*Song Action" }));

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (reader.GetSongChainEntry (5), 15);
    EXPECT_EQ (rig.handler.GetValue (P::editedSongEntry), 39.0f) << "an undo leaves the shown entry";
    EXPECT_EQ (rig.handler.GetValue (P::currentPattern), 15.0f);

    // Elsewhere in the song, the playing pattern stays.
    rig.handler.SetValue (P::songPosition, 0.0f);
    // The redo writes 39 again, but the song now stands on entry 0. Had the pattern followed the
    // edit, it would be 7 instead of 15.
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (reader.GetSongChainEntry (5), 39);
    EXPECT_EQ (rig.handler.GetValue (P::currentPattern), 15.0f);
}

// Calls perform and undo directly, without the history, to see what the action itself refuses. Two
// constructors are used: one takes position and new entry, the other new entry, old entry and
// position.
TEST_F (SongActionTest, NoEntryOrAPositionPastTheChainIsRefused)
{
    MakeChain (4);
    VXDSongAction none (reader, *rig.events, 2, -1);
    EXPECT_FALSE (none.perform());
    // An old entry of -1 stands for "none": undo has to turn it into the empty marker rather than
    // refuse it or store the -1.
    VXDSongAction fromEmpty (*rig.events, 3, -1, 2, reader);
    EXPECT_TRUE (fromEmpty.perform());
    EXPECT_TRUE (fromEmpty.undo()) << "the old entry was none, and it is none again";
    EXPECT_EQ (reader.GetSongChainEntry (2), empty);
    EXPECT_TRUE (fromEmpty.perform());
    EXPECT_EQ (reader.GetSongChainEntry (2), 3);
    // The chain has 4 entries, so 4 is the first position past its end. Positions up to 63 still
    // have storage behind them; 64 and above have none, and there the undo has to refuse as well.
    for (const int position : { 4, 10, 63, 64, 100, 127, 255 })
    {
        VXDSongAction past (*rig.events, 3, 4, position, reader);
        EXPECT_FALSE (past.perform()) << position;
        if (position >= SongChain::entryCount)
        {
            EXPECT_FALSE (past.undo()) << position;
        }
    }
    // Valid pattern ids run from 0 to 63, which makes 64 the first one refused.
    VXDSongAction notAPattern (reader, *rig.events, 1, 64);
    EXPECT_FALSE (notAPattern.perform()) << "an id past the 64 patterns is none";
    EXPECT_EQ (Entries(), (Chain { 10, 11, 3, 13 }));
}

TEST_F (SongActionTest, AWritePastTheChainsEndIsRefusedAndEarlierEditsStayUndoable)
{
    // Writes past the end, at the end and over an entry that held no pattern: the
    // history keeps every edit that was made, in order.
    MakeChain (4);
    // Entry 3 stays inside the length of 4 while holding no pattern. A write to it must be
    // accepted, unlike one to position 4, so the check has to go by the length and not by the
    // entry's content.
    reader.SetSongChainEntry (3, (uint8_t) empty);
    ASSERT_TRUE (rig.events->PerformUndoableAction (std::make_unique<VXDSongAction> (reader, *rig.events, 1, 40)));
    for (const int position : { 4, 5, 63 })
    {
        // A refused action must not enter the history, otherwise the undos below would step
        // through edits that never happened.
        EXPECT_FALSE (rig.events->PerformUndoableAction (std::make_unique<VXDSongAction> (reader, *rig.events, position, 41))) << position;
        EXPECT_EQ (reader.GetSongChainEntry ((uint8_t) position), empty) << position;
    }
    ASSERT_TRUE (rig.events->PerformUndoableAction (std::make_unique<VXDSongAction> (reader, *rig.events, 3, 42)));
    EXPECT_EQ (Entries (2), (Chain { 10, 40, 12, 42, empty, empty }));

    // Takes back the 42, so entry 3 must be empty again and not hold some pattern id. The next
    // undo must then find the write of 40 directly, with none of the three refused writes between
    // them.
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (Entries(), (Chain { 10, 40, 12, empty }));
    ASSERT_TRUE (history.canUndo()) << "the first edit is still there";
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (Entries(), (Chain { 10, 11, 12, empty }));
    ASSERT_TRUE (history.redo());
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (Entries(), (Chain { 10, 40, 12, 42 }));
}

// Puts each kind of run edit through do, undo, redo and undo, comparing all 64 entries at each
// undo and redo. Comparing up to the length would miss entries pushed past the end that an undo
// has to bring back.
TEST_F (SongActionTest, DeleteInsertAndPasteMoveRunsOfTheChainAndUndoThemExactly)
{
    struct Case
    {
        const char* what;
        int length;
        int kind;
        int position;
        // For a delete only the number of values counts, not what they are: { 0, 0 } removes two
        // entries. For an insert or a paste these are the entries to write.
        Chain run;
        Chain after;      // the whole 64 entries after the edit is not needed: up to the length
        int lengthAfter;
    };
    // The limits are worth tracing. Inserting 4 at 10 into 62 entries gives 10 + 4 + 50 = 64, so
    // the last two old entries fall off the end. Pasting 4 at 62 writes two and drops two, as a
    // paste does not move anything. A delete longer than what lies behind its position ends at the
    // chain's end, and pasted values outside the pattern ids, such as 99 and -5, are stored as
    // empty.
    const Case cases[] = {
        { "delete 2 at 3 of 10", 10, VXDSongEditAction::deleteRun, 3, { 0, 0 }, Concat ({ Run (0, 3), Run (5, 5) }), 8 },
        { "delete more than lies behind", 10, VXDSongEditAction::deleteRun, 7, Chain (20, 0), Run (0, 7), 7 },
        { "delete more than the chain", 4, VXDSongEditAction::deleteRun, 0, Chain (70, 0), {}, 0 },
        { "insert 4 into 62", 62, VXDSongEditAction::insertRun, 10, { 1, 2, 3, 4 }, Concat ({ Run (0, 10), { 1, 2, 3, 4 }, Run (10, 50) }), 64 },
        { "insert at the end", 5, VXDSongEditAction::insertRun, 5, { 7 }, Concat ({ Run (0, 5), { 7 } }), 6 },
        { "insert past the end goes at the end", 5, VXDSongEditAction::insertRun, 40, { 7, 8 }, Concat ({ Run (0, 5), { 7, 8 } }), 7 },
        { "insert into a full chain", 64, VXDSongEditAction::insertRun, 63, { 1, 2 }, Concat ({ Run (0, 63), { 1 } }), 64 },
        { "paste over 2", 10, VXDSongEditAction::pasteRun, 4, { 1, 2 }, Concat ({ Run (0, 4), { 1, 2 }, Run (6, 4) }), 10 },
        { "paste past entry 63", 64, VXDSongEditAction::pasteRun, 62, { 1, 2, 3, 4 }, Concat ({ Run (0, 62), { 1, 2 } }), 64 },
        { "paste entries that are no pattern", 6, VXDSongEditAction::pasteRun, 0, { 99, -5 }, Concat ({ { empty, empty }, Run (2, 4) }), 6 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        // MakeChain bypasses the history, so an action left from the case before would be replayed
        // onto a chain it does not belong to.
        history.clearUndoHistory();
        MakeChain (c.length);
        const Chain before = Entries (64);
        ASSERT_TRUE (rig.events->PerformUndoableAction (
            std::make_unique<VXDSongEditAction> (reader, *rig.events, c.kind, c.position, std::vector<int32_t> (c.run.begin(), c.run.end()))));
        EXPECT_EQ (Entries(), c.after);
        EXPECT_EQ (reader.GetSongChainLength(), c.lengthAfter);
        // The kind is tested in the loop condition, so the loop runs for deletes alone: the places
        // they free at the end must be empty and not keep copies of the moved entries.
        for (int i = c.lengthAfter; i < 64 && c.kind == VXDSongEditAction::deleteRun; ++i)
            EXPECT_EQ (reader.GetSongChainEntry ((uint8_t) i), empty) << "entry " << i;
        const Chain edited = Entries (64);

        ASSERT_TRUE (history.undo());
        EXPECT_EQ (Entries (64), before) << "the undo gives the chain back whole";
        ASSERT_TRUE (history.redo());
        EXPECT_EQ (Entries (64), edited);
        // The second undo shows that the redo left the action with the old entries intact, ready
        // to be restored again.
        ASSERT_TRUE (history.undo());
        EXPECT_EQ (Entries (64), before);
    }
}

// The chain has 10 entries, so a delete at 10 finds nothing and a paste at 64 lies behind the last
// place. An insert past the end is missing from the list because it does have an effect: it goes
// to the end of the chain.
TEST_F (SongActionTest, EditsThatReachNoEntryLeaveNoHistoryAndANegativePositionIsRefused)
{
    MakeChain (10);
    const Chain before = Entries (64);
    for (const auto& [kind, position] : std::vector<std::pair<int, int>> {
             { VXDSongEditAction::deleteRun, 10 }, { VXDSongEditAction::deleteRun, 127 }, { VXDSongEditAction::pasteRun, 64 },
             { VXDSongEditAction::pasteRun, 127 }, { VXDSongEditAction::deleteRun, -1 }, { VXDSongEditAction::insertRun, -1 },
             { VXDSongEditAction::pasteRun, -3 } })
    {
        SCOPED_TRACE (testing::Message() << kind << " at " << position);
        EXPECT_FALSE (rig.events->PerformUndoableAction (
            std::make_unique<VXDSongEditAction> (reader, *rig.events, kind, position, std::vector<int32_t> { 1, 2 })));
        // This action was never performed, so its undo has nothing saved to go by and must still
        // refuse a negative position.
        VXDSongEditAction direct (reader, *rig.events, kind, position, { 1, 2 });
        if (position < 0)
        {
            EXPECT_FALSE (direct.undo());
        }
    }
    EXPECT_EQ (Entries (64), before);
    EXPECT_FALSE (history.canUndo());
}

// Registers one listener under two ids and expects exactly one notice per edit, so an edit must
// not announce itself twice.
TEST_F (SongActionTest, TheSongViewsHearOfAnEditAndTheNamesSayWhichOne)
{
    FakeEditor editor;
    Heard heard;
    RecordingGuiListener views (heard, "view");
    editor.messenger.AddGuiMessageListener (1, &views);
    editor.messenger.AddGuiMessageListener (0, &views);
    rig.events->SetEditor (&editor);
    MakeChain (10);
    rig.Drain();
    const char* names[] = { "Delete Pattern in Song", "Paste Pattern in Song", "Insert Pattern in Song" };
    // The kind doubles as index into the names, so the array has to keep the order of the kind
    // numbers: delete, paste, insert.
    for (int kind = 0; kind <= 2; ++kind)
    {
        SCOPED_TRACE (kind);
        auto action = std::make_unique<VXDSongEditAction> (reader, *rig.events, kind, 2, std::vector<int32_t> { 5 });
        // The name is read before the action is moved into the manager; afterwards the pointer is
        // empty.
        EXPECT_EQ (action->GetName(), names[kind]);
        ASSERT_TRUE (rig.events->PerformUndoableAction (std::move (action)));
        EXPECT_EQ (UIEventManagerRig::StatusTexts (rig.Drain()), (std::vector<std::string> { std::string ("*") + names[kind] }));
        // The view's notice is looked for after the message loop has run, not straight after the
        // edit.
        PumpMessages (20);
        ASSERT_EQ (heard.lines.size(), 1u);
        EXPECT_EQ (heard.lines[0], "view g 1 -1") << "the chain changed (type 1), no refresh of tracks";
        heard.lines.clear();
    }
    // The editor is a local of this test and is destroyed before the fixture's rig, so the manager
    // has to let go of it first.
    rig.events->SetEditor (nullptr);
}

// While the host reports a recording pass, both edits are performed and grouped into one undo
// step. The insert of 30 at 0 moves the 20 written at entry 1 to entry 2, and a single undo must
// take back both.
TEST_F (SongActionTest, SongEditsMadeWhileRecordingArePerformed)
{
    MakeChain (6);
    rig.host.recordingPass = true;
    ASSERT_TRUE (rig.events->PerformUndoableAction (std::make_unique<VXDSongAction> (reader, *rig.events, 1, 20)));
    ASSERT_TRUE (rig.events->PerformUndoableAction (
        std::make_unique<VXDSongEditAction> (reader, *rig.events, VXDSongEditAction::insertRun, 0, std::vector<int32_t> { 30 })));
    EXPECT_EQ (Entries(), (Chain { 30, 10, 20, 12, 13, 14, 15 }));
    rig.host.recordingPass = false;
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (Entries(), (Chain { 10, 11, 12, 13, 14, 15 })) << "both belong to the pass";
}
