#pragma once

#include "platform/win/PlatformThread.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace StreamingService
{
/** The stream server's thread wrapper: a routine, a priority on the platform's
    scale and a time-critical flag. The thread applies its priority, runs the
    routine and catches whatever escapes from it (printing "aie aie aie"), so
    a failing routine ends its thread and nothing else. The owner keeps the
    object alive until the thread has ended; the destructor waits for it. */
class CAPThread
{
public:
    using Routine = std::function<void()>;

    CAPThread (Routine routine, int priority, bool timeCritical);
    ~CAPThread();

    CAPThread (const CAPThread&) = delete;
    CAPThread& operator= (const CAPThread&) = delete;

    /** Starts the thread unless one runs. False when one runs or the platform
        refuses to create it. */
    bool Start();

    /** Waits until the thread has ended; returns at once when none runs. */
    void Join();

    /** Non-zero while the thread runs. */
    uint64_t GetThreadId() const noexcept { return threadId.load (std::memory_order_acquire); }
    bool IsRunning() const noexcept { return GetThreadId() != 0; }

    int GetPriority() const noexcept { return priority; }
    bool IsTimeCritical() const noexcept { return timeCritical; }

    /** The platform class the thread asks for. */
    platform::ThreadPriority GetPlatformPriority() const noexcept;

private:
    void Body();

    Routine routine;
    const int priority;
    const bool timeCritical;
    platform::PlatformThread thread;
    std::atomic<uint64_t> threadId { 0 };
    static std::atomic<uint64_t> nextThreadId;
};

} // namespace StreamingService
