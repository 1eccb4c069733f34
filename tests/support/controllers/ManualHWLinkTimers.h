#pragma once

#include "controller/VXDHWLinkTimers.h"

#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace vexel_test
{
/** The controller link's time base in a test: time moves only when the test
    advances it, and each timer fires at the moment it falls due, in time
    order. After each expiry the settle hook runs (typically the loopback
    bus's WaitUntilIdle), so what the expiry sent has been answered before
    time moves on. Pauses are counted, not slept. */
class ManualHWLinkTimers final : public NORVELL_VEXEL::VXDHWLinkTimers
{
public:
    explicit ManualHWLinkTimers (uint32_t startMs = 1000) : now (startMs) {}

    void SetTarget (Target* newTarget) override;
    uint32_t GetMillisecondCounter() const override;
    void StartTimer (int id, int periodMs) override;
    void StopTimer (int id) override;
    bool IsTimerRunning (int id) const override;
    void Pause (int ms) override;

    /** Runs after every expiry. */
    void SetSettle (std::function<void()> settle);
    /** Moves time on by `ms`, firing the timers that fall due on the way. */
    void Advance (int ms);
    std::vector<int> GetPauses() const;

private:
    struct Running
    {
        int period = 0;
        uint32_t due = 0;
    };

    mutable std::mutex lock;
    uint32_t now;
    std::map<int, Running> running;
    Target* target = nullptr;
    std::function<void()> settleHook;
    std::vector<int> pauses;
};

} // namespace vexel_test
