#pragma once

#include "VXDTimerListener.h"

#include <juce_events/juce_events.h>

#include <map>

namespace NORVELL_VEXEL
{
/** The blink timer of one instance, handed to its editor: every tick flips
    the phase and calls the listeners of every group, groups in order 0 to 68.
    Message thread only. */
class VXDTimer : public juce::Timer
{
public:
    static constexpr int periodMs = 500;
    static constexpr int groupCount = 69;

    VXDTimer() = default;
    ~VXDTimer() override { stopTimer(); }

    void AddListener (int group, VXDTimerListener* listener);
    void RemoveListener (int group, VXDTimerListener* listener);
    bool GetPhase() const noexcept { return phase; }

    /** One tick; the toolkit timer calls it every period. */
    void timerCallback() override;

private:
    std::multimap<int, VXDTimerListener*> listeners;
    bool phase = false;
};

} // namespace NORVELL_VEXEL
