/*
 * Replaces the global operator new and delete with forms on top of malloc and free, and counts the
 * calls to new on a thread while a scope lives there. The forms of new go through four helpers,
 * which call Count before they allocate. A scope notes the thread's running total at its start and
 * reports the difference. Depth and total are thread-local, so a scope has to be made, read and
 * destroyed on the same thread.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
// Scopes alive on this thread. It is a depth and not a flag, so that the end of an inner scope
// does not stop the counting for an outer one.
thread_local int countingDepth = 0;
// Never set back; scopes only take differences of it.
thread_local int64_t threadAllocations = 0;

void Count() noexcept
{
    if (countingDepth > 0)
        ++threadAllocations;
}

void* Allocate (std::size_t size)
{
    Count();
    // operator new may not return null, but malloc may for size 0, so one byte is asked for
    // instead.
    if (void* block = std::malloc (size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void* AllocateNoThrow (std::size_t size) noexcept
{
    Count();
    return std::malloc (size == 0 ? 1 : size);
}

void* AllocateAligned (std::size_t size, std::align_val_t alignment)
{
    Count();
    void* block = nullptr;
    // posix_memalign refuses alignments below a pointer's size: 4 becomes 8 on a 64-bit system.
    const std::size_t align = std::max<std::size_t> ((std::size_t) alignment, sizeof (void*));
    if (posix_memalign (&block, align, size == 0 ? 1 : size) != 0)
        throw std::bad_alloc();
    return block;
}

void* AllocateAlignedNoThrow (std::size_t size, std::align_val_t alignment) noexcept
{
    Count();
    void* block = nullptr;
    const std::size_t align = std::max<std::size_t> ((std::size_t) alignment, sizeof (void*));
    return posix_memalign (&block, align, size == 0 ? 1 : size) == 0 ? block : nullptr;
}
} // namespace

namespace vexel_test
{
// With scopes nested, an outer one begun at 0 that sees 3 allocations, then 2 more inside an inner
// scope, reports 5 and the inner one 2.
ScopedAllocationCounter::ScopedAllocationCounter() noexcept : startCount (threadAllocations)
{
    ++countingDepth;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    --countingDepth;
}

int64_t ScopedAllocationCounter::GetCount() const noexcept
{
    return threadAllocations - startCount;
}
} // namespace vexel_test

void* operator new (std::size_t size) { return Allocate (size); }
void* operator new[] (std::size_t size) { return Allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return AllocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return AllocateAligned (size, alignment); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return AllocateAlignedNoThrow (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return AllocateAlignedNoThrow (size, alignment); }

// Blocks from malloc and posix_memalign both go back through free, so the size and alignment forms
// can ignore their extra arguments.
void operator delete (void* block) noexcept { std::free (block); }
void operator delete[] (void* block) noexcept { std::free (block); }
void operator delete (void* block, std::size_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::size_t) noexcept { std::free (block); }
void operator delete (void* block, const std::nothrow_t&) noexcept { std::free (block); }
void operator delete[] (void* block, const std::nothrow_t&) noexcept { std::free (block); }
void operator delete (void* block, std::align_val_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::align_val_t) noexcept { std::free (block); }
void operator delete (void* block, std::size_t, std::align_val_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::size_t, std::align_val_t) noexcept { std::free (block); }
void operator delete (void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free (block); }
void operator delete[] (void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free (block); }
