/*
 * A mutex that records which thread holds it, so a nested Lock returns false instead of
 * deadlocking. Waiting relies on a notification counter guarded by the same mutex: a waiter leaves
 * once the counter differs from the value it saw on entry. The wait functions take over the
 * caller's lock and hand it back still held.
 */
#include "CAGuard.h"

#include <chrono>
#include <thread>

namespace platform
{
CAGuard::CAGuard (std::string guardName) : name (std::move (guardName)) {}

bool CAGuard::Lock()
{
    if (IsOwnedByCurrentThread())
        return false;
    mutex.lock();
    owner = std::this_thread::get_id();
    return true;
}

void CAGuard::Unlock()
{
    // Cleared while the mutex is still held; done later, it could erase the id a new owner has
    // just stored.
    owner = std::thread::id();
    mutex.unlock();
}

bool CAGuard::TryLock()
{
    if (IsOwnedByCurrentThread())
        return true;
    if (! mutex.try_lock())
        return false;
    owner = std::this_thread::get_id();
    return true;
}

bool CAGuard::IsOwnedByCurrentThread() const
{
    return owner == std::this_thread::get_id();
}

void CAGuard::Wait()
{
    std::unique_lock<std::mutex> lock (mutex, std::adopt_lock);
    const auto seen = notifications;
    owner = std::thread::id();
    // Comparing with the count seen on entry makes a spurious wake-up go back to sleep.
    condition.wait (lock, [&] { return notifications != seen; });
    owner = std::this_thread::get_id();
    // Detaches the mutex without unlocking it, as the caller still expects to hold it.
    lock.release();
}

bool CAGuard::WaitFor (uint64_t nanoseconds)
{
    std::unique_lock<std::mutex> lock (mutex, std::adopt_lock);
    const auto seen = notifications;
    owner = std::thread::id();
    const bool notified = condition.wait_for (lock, std::chrono::nanoseconds (nanoseconds),
                                              [&] { return notifications != seen; });
    owner = std::this_thread::get_id();
    lock.release();
    return ! notified;
}

void CAGuard::CountNotification()
{
    // Locking a std::mutex twice on one thread is undefined, so a holder counts directly.
    if (IsOwnedByCurrentThread())
    {
        ++notifications;
        return;
    }
    std::lock_guard<std::mutex> lock (mutex);
    ++notifications;
}

void CAGuard::Notify()
{
    CountNotification();
    condition.notify_one();
}

void CAGuard::NotifyAll()
{
    CountNotification();
    condition.notify_all();
}

} // namespace platform
