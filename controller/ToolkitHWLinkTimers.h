#pragma once

#include "VXDHWLinkTimers.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace NORVELL_VEXEL
{
/** The link's time base on the toolkit: its millisecond counter and a
    multi-timer, whose expiries arrive on the message thread. */
class ToolkitHWLinkTimers final : public VXDHWLinkTimers, private juce::MultiTimer
{
public:
    ToolkitHWLinkTimers() = default;
    ~ToolkitHWLinkTimers() override;

    void SetTarget (Target* newTarget) override { target.store (newTarget); }
    uint32_t GetMillisecondCounter() const override { return juce::Time::getMillisecondCounter(); }
    void StartTimer (int id, int periodMs) override { startTimer (id, periodMs); }
    void StopTimer (int id) override { stopTimer (id); }
    bool IsTimerRunning (int id) const override { return isTimerRunning (id); }
    void Pause (int ms) override { juce::Thread::sleep (ms); }

private:
    void timerCallback (int id) override;

    std::atomic<Target*> target { nullptr };
};

} // namespace NORVELL_VEXEL
