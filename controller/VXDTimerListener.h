#pragma once

namespace NORVELL_VEXEL
{
/** Receiver of the blink timer's ticks. */
class VXDTimerListener
{
public:
    virtual ~VXDTimerListener() = default;
    virtual void BlinkTick (int group, bool phase) = 0;
};

} // namespace NORVELL_VEXEL
