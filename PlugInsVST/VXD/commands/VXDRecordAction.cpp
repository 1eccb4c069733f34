/*
 * Pairs the recording snapshot with the live pattern store as one "Record Session" memory block
 * action, both sides PatternStore::byteCount bytes long.
 */
#include "VXDRecordAction.h"

#include "VXD/formats/PatternStore.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

namespace NORVELL_VEXEL
{
VXDRecordAction::VXDRecordAction (VXDUIEventManager& manager, const uint8_t* snapshot, VXDPatternRecallInfoReader& patternStore)
    : VXDMemoryBlockAction (manager, snapshot, PatternStore::byteCount, patternStore.GetData(), PatternStore::byteCount,
                            "Record Session", true)
{
}

} // namespace NORVELL_VEXEL
