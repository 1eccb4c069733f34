#pragma once

// How many pages of a range the system holds in memory for the process (mincore):
// tests of memory that must stay untouched until used, or be resident before use.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace vexel_test
{
/** Resident pages of the whole pages that [start, start + bytes) lies on; -1 when the system cannot tell. */
inline long ResidentPages (const void* start, size_t bytes)
{
    const auto page = (uintptr_t) sysconf (_SC_PAGESIZE);
    const auto first = reinterpret_cast<uintptr_t> (start) & ~(page - 1);
    const auto end = (reinterpret_cast<uintptr_t> (start) + bytes + page - 1) & ~(page - 1);
    std::vector<unsigned char> flags ((end - first) / page);
    if (mincore (reinterpret_cast<void*> (first), end - first, flags.data()) != 0)
        return -1;
    long resident = 0;
    for (const unsigned char flag : flags)
        resident += (flag & 1) != 0 ? 1 : 0;
    return resident;
}

/** The pages that `bytes` from `start` touch (one more than PagesOf when they straddle a page boundary). */
inline long SpannedPages (const void* start, size_t bytes)
{
    const auto page = (uintptr_t) sysconf (_SC_PAGESIZE);
    const auto first = reinterpret_cast<uintptr_t> (start) & ~(page - 1);
    const auto end = (reinterpret_cast<uintptr_t> (start) + bytes + page - 1) & ~(page - 1);
    return (long) ((end - first) / page);
}

inline long PagesOf (size_t bytes)
{
    const auto page = (size_t) sysconf (_SC_PAGESIZE);
    return (long) ((bytes + page - 1) / page);
}

} // namespace vexel_test
