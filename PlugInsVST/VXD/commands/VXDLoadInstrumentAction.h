#pragma once

#include "VXDSnapshotLoadAction.h"

namespace NORVELL_VEXEL
{
/** The load of an instrument into one track (0) or of two tracks at once
    (1, a swap): the parameter store and each track's program, sample paths
    and attributes. Tracks 0 to 15. */
template <int TwoTracks>
class VXDLoadInstrumentAction;

template <>
class VXDLoadInstrumentAction<0> : public VXDSnapshotLoadAction
{
public:
    VXDLoadInstrumentAction (VXDUIEventManager& eventManager, int track)
        : VXDSnapshotLoadAction (eventManager, { track }, false, "Load Instrument")
    {
    }
};

template <>
class VXDLoadInstrumentAction<1> : public VXDSnapshotLoadAction
{
public:
    VXDLoadInstrumentAction (VXDUIEventManager& eventManager, int trackA, int trackB)
        : VXDSnapshotLoadAction (eventManager, { trackA, trackB }, false, "Load Instrument")
    {
    }
};

} // namespace NORVELL_VEXEL
