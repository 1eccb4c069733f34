#pragma once

#include "ThreadPriority.h"

#include <atomic>
#include <functional>
#include <string>

namespace platform
{
/** A joinable native thread with a name and a priority class. The owner keeps
    the object alive until the thread has ended: the destructor joins. */
class PlatformThread
{
public:
    explicit PlatformThread (std::string name);
    ~PlatformThread();

    PlatformThread (const PlatformThread&) = delete;
    PlatformThread& operator= (const PlatformThread&) = delete;

    /** Starts `body` on a new thread unless one is running. Returns false when
        a thread runs already or the platform refuses to create one. */
    bool Start (std::function<void()> body, ThreadPriority priority = ThreadPriority::normal);

    /** Waits for the thread to end; returns at once when none was started. */
    void Join();

    bool IsRunning() const noexcept { return running.load (std::memory_order_acquire); }
    const std::string& GetName() const noexcept { return name; }

    /** Applies a priority class to the calling thread. Raised classes need
        privileges the process may not have; the result says whether it took. */
    static bool SetCurrentThreadPriority (ThreadPriority priority);

    static void Sleep (int milliseconds);

private:
    static void* Run (void* self);

    std::string name;
    std::function<void()> body;
    ThreadPriority priority = ThreadPriority::normal;
    std::atomic<bool> running { false };
    bool started = false;
    unsigned long handle = 0;
};

} // namespace platform
