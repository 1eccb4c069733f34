#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace platform
{
/** A named mutex with a condition: lock, unlock, a wait with a timeout and a
    notify, in the shape of the audio toolkit's guard that the stream server
    polls on. The caller holds the lock around Wait and WaitFor. */
class CAGuard
{
public:
    explicit CAGuard (std::string name);

    CAGuard (const CAGuard&) = delete;
    CAGuard& operator= (const CAGuard&) = delete;

    /** Takes the lock; returns false when the calling thread held it already
        (the lock is then not taken a second time). */
    bool Lock();
    void Unlock();
    bool TryLock();
    bool IsOwnedByCurrentThread() const;

    /** Waits for a notify; the lock must be held. */
    void Wait();

    /** Waits at most `nanoseconds` for a notify; the lock must be held.
        Returns true when the wait timed out. */
    bool WaitFor (uint64_t nanoseconds);

    /** Wakes one or all waiters; may be called with or without the lock. */
    void Notify();
    void NotifyAll();

    const std::string& GetName() const noexcept { return name; }

private:
    void CountNotification();

    std::string name;
    std::mutex mutex;
    std::condition_variable condition;
    std::atomic<std::thread::id> owner {};
    uint64_t notifications = 0;
};

/** Locks a guard for the lifetime of the scope (unless the thread held it). */
class CAGuardLocker
{
public:
    explicit CAGuardLocker (CAGuard& g) : guard (g), locked (g.Lock()) {}
    ~CAGuardLocker() { if (locked) guard.Unlock(); }

    CAGuardLocker (const CAGuardLocker&) = delete;
    CAGuardLocker& operator= (const CAGuardLocker&) = delete;

    bool WaitFor (uint64_t nanoseconds) { return guard.WaitFor (nanoseconds); }

private:
    CAGuard& guard;
    bool locked;
};

} // namespace platform
