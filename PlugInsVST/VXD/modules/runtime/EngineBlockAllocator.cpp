/*
 * Hands out runs of consecutive blocks from one region made at construction. Allocate and Free
 * share two tables: runTable marks each block, while runLength holds the size of a run at its
 * first block only. Free checks a pointer against both before it releases anything.
 */
#include "EngineBlockAllocator.h"

#include <cstring>
#include <functional>
#include <new>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int32_t blockFree = 1;
constexpr int32_t blockAllocated = -1;
} // namespace

EngineBlockAllocator::EngineBlockAllocator()
    : region (platform::MakeAlignedArray<uint32_t> ((size_t) blockCount * blockWords, 64))
{
    if (region == nullptr)
        throw std::bad_alloc();
    Init();
}

void EngineBlockAllocator::Init() noexcept
{
    for (int i = 0; i < maxRunBlocks; ++i)
        runTable[i] = blockFree;
    // The last block and the extra entry hold 0, neither free nor allocated, so they never count
    // as free.
    runTable[maxRunBlocks] = 0;
    runTable[blockCount] = 0;
    // With the lengths cleared, Free ignores pointers handed out before this call.
    std::memset (runLength, 0, sizeof (runLength));
}

int64_t EngineBlockAllocator::BlocksFor (int64_t words) noexcept
{
    if (words <= 0)
        return 1;
    // Rounds up: 1024 words take 1 block, 1025 take 2.
    return (words + blockWords - 1) / blockWords;
}

void* EngineBlockAllocator::Allocate (int64_t words) noexcept
{
    const int64_t n = BlocksFor (words);
    if (n < 1 || n > maxRunBlocks)
        return nullptr;
    const int count = (int) n;

    for (int start = 0; start <= maxRunBlocks - count; ++start)
    {
        int length = 0;
        while (length < count && runTable[start + length] == blockFree)
            ++length;
        if (length < count)
        {
            // The loop's own increment does the last step: from start 0 with block 1 taken, length
            // is 1, start becomes 1 and the search resumes at 2.
            start += length;  // the block at start + length is taken: resume after it
            continue;
        }
        for (int i = 0; i < count; ++i)
            runTable[start + i] = blockAllocated;
        runLength[start] = (uint16_t) count;
        uint32_t* memory = region.get() + (size_t) start * blockWords;
        std::memset (memory, 0, (size_t) count * blockBytes);
        return memory;
    }
    return nullptr;
}

void EngineBlockAllocator::Free (void* memory, int64_t words) noexcept
{
    if (memory == nullptr)
        return;
    // std::less orders unrelated pointers, which a plain < does not guarantee.
    std::less<const void*> before;
    const uint32_t* first = region.get();
    const uint32_t* end = first + (size_t) blockCount * blockWords;
    if (before (memory, first) || ! before (memory, end))
        return;
    const size_t offsetWords = (size_t) (static_cast<const uint32_t*> (memory) - first);
    if (offsetWords % blockWords != 0)
        return;
    const int start = (int) (offsetWords / blockWords);
    const int64_t n = BlocksFor (words);
    // Sizes are compared in blocks, so a run allocated for 1000 words can be freed with 1024.
    if (runLength[start] == 0 || (int64_t) runLength[start] != n)
        return;
    for (int i = 0; i < (int) n; ++i)
        runTable[start + i] = blockFree;
    runLength[start] = 0;
}

int EngineBlockAllocator::GetFreeBlockCount() const noexcept
{
    int count = 0;
    for (int i = 0; i < maxRunBlocks; ++i)
        count += runTable[i] == blockFree ? 1 : 0;
    return count;
}

} // namespace NORVELL_VEXEL
