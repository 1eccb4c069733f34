#pragma once

#include "KernelBase.h"

#include "VXD/parameters/VXDAutomationLanes.h"

namespace NORVELL_VEXEL
{
class SequencerEngine;
class VXDKernelBindings;

/** The lane preview of the step editor (parameter 3872 + track): while steps
    are held, their automation lane values (and the velocity, lane code 38)
    are heard on the lanes' parameters; the values the parameters had before
    are kept in a snapshot and come back when the preview ends. Audio thread. */
class VXDLanePreview
{
public:
    static constexpr int trackCount = KernelBase::trackCount;
    /** The automation lanes of a step whose values a lane preview saves. */
    static constexpr int snapshotLaneCount = VXDAutomationLanes::laneCount;
    static constexpr float emptySnapshot = -1.0f;

    VXDLanePreview (VXDKernelBindings& bindings, const SequencerEngine& sequencer) noexcept;

    VXDLanePreview (const VXDLanePreview&) = delete;
    VXDLanePreview& operator= (const VXDLanePreview&) = delete;

    /** A lane code (0-35 a lane, 38 the velocity) previews the held steps of
        the shown page; a negative value ends the preview of the track. */
    void Apply (int track, float value) noexcept;

    /** The value saved for a track's lane, or emptySnapshot. */
    float GetSnapshot (int track, int lane) const noexcept;

private:
    VXDKernelBindings& bindings;
    const SequencerEngine& sequencer;

    float laneSnapshot[trackCount][snapshotLaneCount] {};
};

} // namespace NORVELL_VEXEL
