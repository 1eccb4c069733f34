#include "VXDSongAction.h"

#include "VXDUIEventManager.h"

#include "VXD/formats/SongChain.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
constexpr int patternsPerBank = 16;
constexpr int lastPatternId = 63;

int8_t AsEntry (int value) noexcept
{
    // Bank x 16 + pattern; anything else is no pattern.
    return value >= 0 && value <= lastPatternId ? (int8_t) value : (int8_t) -1;
}

uint8_t AsPosition (int value) noexcept { return (uint8_t) std::clamp (value, 0, 255); }
} // namespace

VXDSongAction::VXDSongAction (VXDPatternRecallInfoReader& patternReader, VXDUIEventManager& manager, int at, int entry)
    : VXDUndoableAction (manager), newEntry (AsEntry (entry)), oldEntry (-1), position (AsPosition (at)), reader (patternReader)
{
    if (position < SongChain::entryCount)
        oldEntry = AsEntry (reader.GetSongChainEntry (position));
}

VXDSongAction::VXDSongAction (VXDUIEventManager& manager, int entry, int previous, int at, VXDPatternRecallInfoReader& patternReader)
    : VXDUndoableAction (manager), newEntry (AsEntry (entry)), oldEntry (AsEntry (previous)), position (AsPosition (at)),
      reader (patternReader)
{
}

bool VXDSongAction::Write (int entry, bool showEntry)
{
    if (position >= SongChain::entryCount)
        return false;
    // An undo puts back an entry that held no pattern as it was: an undo that
    // failed would make the toolkit's undo manager drop the whole history.
    if (entry < 0)
    {
        reader.SetSongChainEntry (position, SongChain::emptyEntry);
        ShowStatus (GetName(), true);
        return true;
    }
    reader.SetSongChainEntry (position, (uint8_t) entry);
    VXDGuiMessageRelay& relay = eventManager.GetGuiMessageRelay();
    if (showEntry)
    {
        eventManager.SetParameter (P::editedSongEntry, (float) entry, false, true, false, false, false, false, false);
        relay.NotifyParameterChange (P::editedSongEntry, (float) entry);
    }
    // The song plays here: the playing pattern follows.
    if (eventManager.GetParameter (P::songPosition) == (float) position)
    {
        const auto bank = (float) (entry / patternsPerBank);
        const auto pattern = (float) (entry % patternsPerBank);
        eventManager.SetParameter (P::currentBank, bank, true, true, true, false, false, false, false);
        eventManager.SetParameter (P::currentPattern, pattern, true, true, true, false, false, false, false);
        relay.NotifyParameterChange (P::currentBank, bank);
        relay.NotifyParameterChange (P::currentPattern, pattern);
    }
    ShowStatus (GetName(), true);
    return true;
}

bool VXDSongAction::perform()
{
    // No pattern, or a place past the chain's end (which the song never plays), is no edit.
    if (newEntry < 0 || position >= reader.GetSongChainLength())
        return false;
    return Write (newEntry, true);
}

bool VXDSongAction::undo()
{
    return Write (oldEntry, false);
}

} // namespace NORVELL_VEXEL
