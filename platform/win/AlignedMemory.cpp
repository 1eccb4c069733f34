#include "AlignedMemory.h"

#include <cstdlib>
#include <cstring>

namespace platform
{
void* AlignedMemory::Allocate (size_t size, size_t alignment)
{
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return nullptr;

    const size_t rounded = size == 0 ? alignment : (size + alignment - 1) / alignment * alignment;
    if (rounded < size)
        return nullptr;

    void* block = std::aligned_alloc (alignment, rounded);
    if (block != nullptr)
        std::memset (block, 0, rounded);
    return block;
}

void AlignedMemory::Free (void* block)
{
    std::free (block);
}

} // namespace platform
