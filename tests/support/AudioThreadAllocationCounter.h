#pragma once

#include <cstdint>

namespace vexel_test
{
/** Counts heap allocations and releases made on threads marked as audio
    threads. Linking AudioThreadAllocationCounter.cpp into an executable
    replaces the global operator new and delete (and, outside sanitizer
    builds, malloc and its relatives), so code in libraries the executable
    loads later with dlopen is counted too. Unmarked threads are not counted. */
class AudioThreadAllocationCounter
{
public:
    /** Marks or unmarks the calling thread. */
    static void MarkCurrentThread (bool isAudioThread) noexcept;
    static bool IsCurrentThreadMarked() noexcept;

    static uint64_t GetAllocations() noexcept;
    static uint64_t GetReleases() noexcept;
    static void Reset() noexcept;

    /** False when this build counts operator new and delete only. */
    static bool CountsMalloc() noexcept;
};

/** Marks the calling thread for the lifetime of the scope. */
class ScopedAudioThread
{
public:
    ScopedAudioThread() noexcept { AudioThreadAllocationCounter::MarkCurrentThread (true); }
    ~ScopedAudioThread() { AudioThreadAllocationCounter::MarkCurrentThread (false); }

    ScopedAudioThread (const ScopedAudioThread&) = delete;
    ScopedAudioThread& operator= (const ScopedAudioThread&) = delete;
};

/** Counts the allocations made on the calling thread while the scope lives:
    it marks the thread and reads the count at both ends.

        ScopedAllocationCounter counter;
        kernel.Process (...);
        EXPECT_EQ (counter.GetCount(), 0);
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept
        : wasMarked (AudioThreadAllocationCounter::IsCurrentThreadMarked()),
          start (AudioThreadAllocationCounter::GetAllocations())
    {
        AudioThreadAllocationCounter::MarkCurrentThread (true);
    }

    ~ScopedAllocationCounter() { AudioThreadAllocationCounter::MarkCurrentThread (wasMarked); }

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    /** Allocations made on marked threads since the scope began. */
    int64_t GetCount() const noexcept { return (int64_t) (AudioThreadAllocationCounter::GetAllocations() - start); }

private:
    bool wasMarked;
    uint64_t start;
};

} // namespace vexel_test
