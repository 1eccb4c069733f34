#pragma once

namespace NORVELL_VEXEL
{
/** The owner of the eight pads (the instrument select section): told when a
    pad is pressed, or its press parameter set (`fromParameter`). */
class VXDInstrumentButtonOwner
{
public:
    virtual ~VXDInstrumentButtonOwner() = default;
    virtual void PadPressed (int padIndex, bool fromParameter) = 0;
};

} // namespace NORVELL_VEXEL
