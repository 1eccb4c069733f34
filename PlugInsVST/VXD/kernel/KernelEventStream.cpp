/*
 * Keeps a ring of words whose write position runs ahead of the committed one. The free, readable
 * and uncommitted counts add up to 8191: Write turns free words into uncommitted ones, Commit
 * makes those readable, Rollback frees them, and a consuming Read frees what it took.
 */
#include "KernelEventStream.h"

namespace NORVELL_VEXEL
{
void KernelEventStream::Reset() noexcept
{
    freeCount = usableWords;
    readableCount = 0;
    readIndex = 0;
    writeIndex = 0;
    committedWriteIndex = 0;
    uncommittedCount = 0;
}

int KernelEventStream::Write (const uint32_t* source, int n) noexcept
{
    if (n < 0 || n > freeCount)
        return -1;
    for (int i = 0; i < n; ++i)
    {
        words[writeIndex] = source[i];
        writeIndex = Wrap (writeIndex + 1);
    }
    freeCount -= n;
    uncommittedCount += n;
    return 0;
}

void KernelEventStream::Commit() noexcept
{
    readableCount += uncommittedCount;
    uncommittedCount = 0;
    committedWriteIndex = writeIndex;
}

void KernelEventStream::Rollback() noexcept
{
    writeIndex = committedWriteIndex;
    freeCount += uncommittedCount;
    uncommittedCount = 0;
}

int KernelEventStream::Read (uint32_t* destination, int n, bool peek) noexcept
{
    if (n < 0 || n > readableCount)
        return -1;
    // The local index lets a peek run across the ring's end without moving readIndex.
    int index = readIndex;
    for (int i = 0; i < n; ++i)
    {
        destination[i] = words[index];
        index = Wrap (index + 1);
    }
    if (! peek)
    {
        readIndex = index;
        readableCount -= n;
        freeCount += n;
    }
    return 0;
}

} // namespace NORVELL_VEXEL
