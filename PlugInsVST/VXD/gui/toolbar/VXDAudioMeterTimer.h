#pragma once

#include "VXDAudioMeterTimerListener.h"

#include <juce_events/juce_events.h>

namespace NORVELL_VEXEL
{
/** The meters' fall timer: started at once, it ticks its listener every interval. */
class VXDAudioMeterTimer : private juce::Timer
{
public:
    static constexpr int defaultIntervalMs = 50;

    VXDAudioMeterTimer (VXDAudioMeterTimerListener& listener, int intervalMs) : listener (listener) { startTimer (intervalMs); }
    ~VXDAudioMeterTimer() override { stopTimer(); }

    int GetInterval() const noexcept { return getTimerInterval(); }

private:
    void timerCallback() override { listener.MeterTimerTick(); }

    VXDAudioMeterTimerListener& listener;
};

} // namespace NORVELL_VEXEL
