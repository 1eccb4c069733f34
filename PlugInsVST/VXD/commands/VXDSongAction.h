#pragma once

#include "VXDUndoableAction.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class VXDPatternRecallInfoReader;

/** One entry of the song chain (bank x 16 + pattern at a position 0 to 63).
    Its first perform is the edit; a negative entry refuses to be written,
    and so does a position past the chain's end. Its undo puts back what the
    entry held, also no pattern. When the song plays at that position, the
    playing pattern follows. */
class VXDSongAction : public VXDUndoableAction
{
public:
    /** The old entry is read from the chain at `position`. */
    VXDSongAction (VXDPatternRecallInfoReader& reader, VXDUIEventManager& eventManager, int position, int newEntry);
    /** Both entries as a controller edit reports them. */
    VXDSongAction (VXDUIEventManager& eventManager, int newEntry, int oldEntry, int position, VXDPatternRecallInfoReader& reader);

    bool perform() override;
    bool undo() override;
    juce::String GetName() const override { return "Song Action"; }

private:
    bool Write (int entry, bool showEntry);

    int8_t newEntry;
    int8_t oldEntry;
    uint8_t position;
    VXDPatternRecallInfoReader& reader;
};

} // namespace NORVELL_VEXEL
