#pragma once

namespace NORVELL_VEXEL
{
/** How a track row tells its list that it changed its height. */
class VXDSequencerTrackListener
{
public:
    virtual void TrackSizeChanged() = 0;
    virtual ~VXDSequencerTrackListener() = default;
};

} // namespace NORVELL_VEXEL
