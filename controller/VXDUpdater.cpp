#include "VXDUpdater.h"

#include "ToolkitThreadPriority.h"
#include "VXDConnector.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The toolkit's thread with its modal progress window, running the loop.
    The window's bar reads its value on the message thread unguarded, so the
    value is set there too, from the transfer's atomic counts, never from the
    transfer's thread. */
class VXDUpdater::ProgressWindow final : public juce::ThreadWithProgressWindow
{
public:
    explicit ProgressWindow (VXDUpdater& transfer)
        : juce::ThreadWithProgressWindow (transfer.title, true, true, stopWaitMs, "Cancel"), updater (transfer), bar (*this)
    {
        bar.startTimer (progressPassMs);
    }

    void run() override
    {
        updater.Loop ([this] { return threadShouldExit(); }, [] (double) {});
        if (threadShouldExit())
            updater.cancelled.store (true);
    }

private:
    static constexpr int progressPassMs = 50;

    struct BarUpdater final : juce::Timer
    {
        explicit BarUpdater (ProgressWindow& owner) : window (owner) {}
        void timerCallback() override { window.setProgress (window.updater.GetProgress()); }
        ProgressWindow& window;
    };

    VXDUpdater& updater;
    BarUpdater bar;
};

VXDUpdater::VXDUpdater (VXDConnector& connector, juce::String progressTitle) : owner (connector), title (std::move (progressTitle))
{
}

void VXDUpdater::SetReplyTimeout (int milliseconds, std::function<uint32_t()> clock)
{
    replyTimeoutMs = milliseconds;
    timeoutClock = std::move (clock);
    // Set before the first frame leaves: its wait counts from then, not from when the loop starts.
    waitingSince = timeoutClock != nullptr ? timeoutClock() : 0;
}

VXDUpdater::~VXDUpdater() = default;

void VXDUpdater::Cancel() noexcept
{
    cancelled.store (true);
    SignalReply();
}

double VXDUpdater::GetProgress() const noexcept
{
    if (total <= 0)
        return 0.0;
    return juce::jlimit (0.0, 1.0, (double) (total - juce::jmax ((int64_t) 0, remaining.load())) / (double) total);
}

void VXDUpdater::SignalReply() noexcept
{
    {
        // Taken once, so a loop between its check and its wait cannot miss the wake-up.
        const std::lock_guard<std::mutex> guard (wakeLock);
    }
    wake.notify_all();
}

bool VXDUpdater::RunTransfer (bool window)
{
    if (window)
    {
        ProgressWindow progress (*this);
        const bool ran = progress.runThread (ToolkitThreadPriority (threadPriority));
        return ran && HasFinished() && ! HasFailed() && ! HasTimedOut();
    }
    Loop ([] { return false; }, [] (double) {});
    return HasFinished() && ! HasFailed() && ! cancelled.load() && ! HasTimedOut();
}

void VXDUpdater::Loop (const std::function<bool()>& shouldExit, const std::function<void (double)>& progress)
{
    const bool watched = replyTimeoutMs > 0 && timeoutClock != nullptr;
    uint32_t lastReply = waitingSince;
    while (remaining.load() >= 0 && ! failed.load() && ! cancelled.load() && ! shouldExit())
    {
        progress (GetProgress());
        if (replyReceived.exchange (false))
        {
            // The next frame's wait starts before it leaves.
            if (watched)
                lastReply = timeoutClock();
            HandleReceivedReply();
            continue;
        }
        if (watched && (int32_t) (timeoutClock() - lastReply) > replyTimeoutMs)
        {
            timedOut.store (true);
            break;
        }
        std::unique_lock<std::mutex> guard (wakeLock);
        wake.wait_for (guard, std::chrono::milliseconds (replyWaitMs),
                       [this] { return replyReceived.load() || cancelled.load(); });
    }
    progress (GetProgress());
}

} // namespace NORVELL_VEXEL
