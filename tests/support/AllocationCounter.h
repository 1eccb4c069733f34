#pragma once

#include <cstdint>

namespace vexel_test
{
/** Counts the heap allocations (every form of operator new) that the calling
    thread makes while the scope lives; allocations of other threads are not
    counted. Linking this into a test executable replaces the global operator
    new and delete with counting forms that use malloc and free.

        ScopedAllocationCounter counter;
        kernel.Process (...);
        EXPECT_EQ (counter.GetCount(), 0);
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    /** Allocations made on this thread since the scope began. */
    int64_t GetCount() const noexcept;

private:
    int64_t startCount;
};

} // namespace vexel_test
