#pragma once

namespace NORVELL_STUDIO
{
/** Told when the user turned the range's minimum or maximum knob. */
class MIDIControlRangeListener
{
public:
    virtual ~MIDIControlRangeListener() = default;
    virtual void SetRangeMin (int value) = 0;
    virtual void SetRangeMax (int value) = 0;
};

} // namespace NORVELL_STUDIO
