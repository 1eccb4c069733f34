#pragma once

#include "platform/midi/MidiOutputPort.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace NORVELL_VEXEL
{
class VXDConnector;

/** A transfer of acknowledged frames to a controller (the firmware, a
    template): the thread that waits for the controller's replies and takes
    the next step after each, under a modal progress window with a "Cancel"
    button. What a step sends is the transfer's own (VXDHWUpdater,
    VXDTemplateSender); this class keeps the counts, the reply flag and the
    thread.

    The transfer can also run on the calling thread without a window, which
    is how tests drive it: it ends when the last frame is sent, when the
    controller refuses it, when Cancel is called, or, with a reply time-out
    set, when the controller has not answered for that long. */
class VXDUpdater
{
public:
    static constexpr const char* windowTitle = "Vexel Controller Update";
    static constexpr int threadPriority = 5;
    /** How long the window waits for the thread once cancelled: for as long as
        it takes (it ends within one reply wait), so it is never killed. */
    static constexpr int stopWaitMs = -1;
    static constexpr int replyWaitMs = 200;
    static constexpr int waitingForLoader = -1;

    explicit VXDUpdater (VXDConnector& owner, juce::String progressTitle = windowTitle);
    virtual ~VXDUpdater();

    VXDUpdater (const VXDUpdater&) = delete;
    VXDUpdater& operator= (const VXDUpdater&) = delete;

    /** Any thread: ends the transfer as the window's Cancel does. */
    void Cancel() noexcept;
    /** Ends the transfer once `milliseconds` have passed on `clock` without a
        reply to handle; 0 (the default) waits for as long as it takes. Set
        just before the first frame leaves: the first wait counts from then. */
    void SetReplyTimeout (int milliseconds, std::function<uint32_t()> clock);
    bool HasTimedOut() const noexcept { return timedOut.load(); }
    /** True once Cancel was called or the window's Cancel pressed. */
    bool WasCancelled() const noexcept { return cancelled.load(); }
    bool IsStarted() const noexcept { return started.load(); }
    /** True once the last frame has gone out. */
    bool HasFinished() const noexcept { return remaining.load() < 0; }
    /** True after the controller refused the firmware (a status below -2). */
    bool HasFailed() const noexcept { return failed.load(); }
    int64_t GetRemaining() const noexcept { return remaining.load(); }
    int64_t GetTotal() const noexcept { return total; }
    double GetProgress() const noexcept;

protected:
    /** Runs the thread loop, in the modal progress window (`window`) or on
        the calling thread; true when the transfer ran to its end. */
    bool RunTransfer (bool window);
    /** A reply arrived: the loop takes the next step. Any thread. */
    void SignalReply() noexcept;
    /** The step after a reply, on the transfer's thread. */
    virtual void HandleReceivedReply() = 0;

    VXDConnector& owner;
    std::atomic<bool> started { false };
    std::shared_ptr<MidiOutputPort> output;
    juce::InputStream* stream = nullptr;
    std::atomic<bool> replyReceived { false };
    std::atomic<int> status { 0 };
    std::atomic<int64_t> remaining { 0 };
    int64_t total = 0;
    std::atomic<int> expectedSequence { waitingForLoader };
    std::atomic<bool> failed { false };

private:
    class ProgressWindow;

    /** The loop; `shouldExit` tells when the window's thread is asked to stop. */
    void Loop (const std::function<bool()>& shouldExit, const std::function<void (double)>& progress);

    const juce::String title;
    std::atomic<bool> cancelled { false };
    std::atomic<bool> timedOut { false };
    int replyTimeoutMs = 0;
    std::function<uint32_t()> timeoutClock;
    /** The link's clock when the first frame left. */
    uint32_t waitingSince = 0;
    std::mutex wakeLock;
    std::condition_variable wake;
};

} // namespace NORVELL_VEXEL
