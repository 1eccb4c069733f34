#pragma once

#include <cstdint>

namespace vexel_test
{
/** Counts the mutex locks taken on threads that the allocation counter marks
    as audio threads (AudioThreadAllocationCounter::MarkCurrentThread).
    Linking AudioThreadLockCounter.cpp into an executable replaces
    pthread_mutex_lock, so the toolkit's critical sections and std::mutex in
    every library of the process, dlopen'ed ones included, are counted. A try
    that does not wait is not a lock and is not counted. */
class AudioThreadLockCounter
{
public:
    static uint64_t GetLocks() noexcept;

    /** False in sanitizer builds, whose own interceptors own the mutex calls. */
    static bool CountsLocks() noexcept;
};

} // namespace vexel_test
