#pragma once

#include "VXDMemoryBlockAction.h"

namespace NORVELL_VEXEL
{
class VXDPatternRecallInfoReader;

/** A recording pass: the pattern store as the kernel's snapshot kept it when
    recording started, against the store as the pass left it. It opens a
    transaction of its own while the recording runs. */
class VXDRecordAction : public VXDMemoryBlockAction
{
public:
    /** `snapshot` holds a whole pattern store image. */
    VXDRecordAction (VXDUIEventManager& eventManager, const uint8_t* snapshot, VXDPatternRecallInfoReader& patternStore);

    bool OpensTransactionWhileRecording() const override { return true; }
};

} // namespace NORVELL_VEXEL
