/*
 * Applies one edit to the song chain and takes it back. perform() picks the edit by kind, and
 * undo() runs the opposite one with what perform() left behind, so perform() has to come first.
 * The run in entries doubles as undo storage, while pushedOff, insertedAt and insertedCount tie an
 * insert to the Delete that reverses it. An edit that took effect ends in Finish, which shows its
 * name and tells an open editor that the chain changed.
 */
#include "VXDSongEditAction.h"

#include "NJGuiMessageType.h"
#include "VXDUIEventManager.h"

#include "VXD/formats/SongChain.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int entryCount = SongChain::entryCount;
constexpr int lastPatternId = 63;

uint8_t AsChainEntry (int32_t value) noexcept
{
    return value >= 0 && value <= lastPatternId ? (uint8_t) value : SongChain::emptyEntry;
}
} // namespace

VXDSongEditAction::VXDSongEditAction (VXDPatternRecallInfoReader& patternReader, VXDUIEventManager& manager, int editKind, int at,
                                      std::vector<int32_t> run)
    : VXDUndoableAction (manager), kind ((uint8_t) editKind), entries (std::move (run)), position (at), reader (patternReader)
{
    if (entries.size() > (size_t) entryCount)
        entries.resize ((size_t) entryCount);
}

juce::String VXDSongEditAction::GetName() const
{
    switch (kind)
    {
        case deleteRun: return "Delete Pattern in Song";
        case pasteRun: return "Paste Pattern in Song";
        case insertRun: return "Insert Pattern in Song";
        default: return {};
    }
}

std::vector<int32_t> VXDSongEditAction::Delete (int at, int count)
{
    const int length = std::min<int> (reader.GetSongChainLength(), entryCount);
    count = std::clamp (std::min (count, length - at), 0, entryCount);
    std::vector<int32_t> removed;
    for (int i = at; i < at + count; ++i)
        removed.push_back (reader.GetSongChainEntry ((uint8_t) i));
    for (int i = at; i < length - count; ++i)
        reader.SetSongChainEntry ((uint8_t) i, reader.GetSongChainEntry ((uint8_t) (i + count)));
    int newLength = length - count;
    for (int i = newLength; i < entryCount; ++i)
        reader.SetSongChainEntry ((uint8_t) i, SongChain::emptyEntry);
    // Undoing the insert described in Insert leaves 60 entries; the three saved ones go back to
    // 60, 61 and 62, and the length is 63 again.
    for (const int32_t entry : pushedOff)
        if (newLength < entryCount)
            reader.SetSongChainEntry ((uint8_t) newLength++, AsChainEntry (entry));
    pushedOff.clear();
    reader.SetSongChainLength ((uint8_t) newLength);
    return removed;
}

int VXDSongEditAction::Insert (int at, const std::vector<int32_t>& run)
{
    const int length = std::min<int> (reader.GetSongChainLength(), entryCount);
    at = std::clamp (at, 0, length);
    const int count = std::clamp ((int) run.size(), 0, entryCount - at);
    pushedOff.clear();
    // Saves only entries that exist and would move past 63: with 63 entries and a run of 4 put in
    // at 10, those are 60, 61 and 62.
    for (int i = std::max (at, entryCount - count); i < length; ++i)
        pushedOff.push_back (reader.GetSongChainEntry ((uint8_t) i));
    // Runs from the end down because entries move to higher places; going up would read entries
    // that were already overwritten.
    for (int i = entryCount - 1; i >= at + count; --i)
        reader.SetSongChainEntry ((uint8_t) i, reader.GetSongChainEntry ((uint8_t) (i - count)));
    for (int k = 0; k < count; ++k)
        reader.SetSongChainEntry ((uint8_t) (at + k), AsChainEntry (run[(size_t) k]));
    reader.SetSongChainLength ((uint8_t) std::min (length + count, entryCount));
    // The clamped place can differ from position: an insert at 20 into a chain of 5 lands at 5,
    // and undo has to delete there.
    insertedAt = at;
    insertedCount = count;
    return count;
}

// The covered entries are kept in the run itself, so calling this again swaps them back, which
// serves both undo and redo. At position 62 with five entries only the first two are swapped. The
// chain's length stays as it was.
int VXDSongEditAction::Paste()
{
    // Swapped with what the run covers, as far as the chain reaches.
    const int count = std::clamp ((int) entries.size(), 0, entryCount - std::min (position, entryCount));
    for (int k = 0; k < count; ++k)
    {
        const auto at = (uint8_t) (position + k);
        const int32_t saved = reader.GetSongChainEntry (at);
        reader.SetSongChainEntry (at, AsChainEntry (entries[(size_t) k]));
        entries[(size_t) k] = saved;
    }
    return count;
}

bool VXDSongEditAction::Finish()
{
    ShowStatus (GetName(), true);
    return true;
}

bool VXDSongEditAction::perform()
{
    // An edit that can change nothing (a run behind the chain's end) leaves no history entry.
    if (position < 0)
        return false;
    switch (kind)
    {
        case deleteRun:
        {
            std::vector<int32_t> removed = Delete (position, (int) entries.size());
            if (removed.empty())
                return false;
            // Before this only the size of the run mattered, as the count. Now it holds the
            // entries really taken out, which undo inserts again and a redo counts.
            entries = std::move (removed);
            return Finish();
        }
        case pasteRun: return Paste() > 0 && Finish();
        case insertRun: return Insert (position, entries) > 0 && Finish();
        default: return false;
    }
}

bool VXDSongEditAction::undo()
{
    if (position < 0)
        return false;
    switch (kind)
    {
        case deleteRun: Insert (position, entries); break;
        case pasteRun: Paste(); break;
        case insertRun: Delete (insertedAt, insertedCount); break;
        default: return false;
    }
    return Finish();
}

void VXDSongEditAction::ShowStatus (const juce::String& text, bool stepEdit)
{
    eventManager.ShowStatus (text, true, stepEdit, 0, 0);
    VXDGuiMessageRelay& relay = eventManager.GetGuiMessageRelay();
    if (relay.IsEditorOpen())
        relay.PostGuiMessage (NJGuiMessageType::songChainChanged, std::make_unique<NJGuiMessage> (0, 0));
}

} // namespace NORVELL_VEXEL
