#pragma once

namespace NORVELL_VEXEL
{
/** What hears the 50 ms ticks of the meters' timer (the toolbar, the mixer). */
class VXDAudioMeterTimerListener
{
public:
    virtual ~VXDAudioMeterTimerListener() = default;
    virtual void MeterTimerTick() = 0;
};

} // namespace NORVELL_VEXEL
