#pragma once

#include <cstddef>
#include <memory>

namespace platform
{
/** Aligned allocation for engine buffers (SIMD loads want 16-byte alignment
    at least; pools use a cache line). */
class AlignedMemory
{
public:
    static constexpr size_t cacheLine = 64;

    /** Returns zeroed memory of at least `size` bytes aligned to `alignment`
        (a power of two), or nullptr. A size of 0 still returns a unique block. */
    static void* Allocate (size_t size, size_t alignment = cacheLine);

    /** Releases memory from Allocate; nullptr is ignored. */
    static void Free (void* block);

    AlignedMemory() = delete;
};

struct AlignedMemoryDeleter
{
    void operator() (void* block) const { AlignedMemory::Free (block); }
};

/** Owning pointer to an aligned, zeroed array of trivially constructible T. */
template <typename T>
using AlignedArray = std::unique_ptr<T[], AlignedMemoryDeleter>;

template <typename T>
AlignedArray<T> MakeAlignedArray (size_t count, size_t alignment = AlignedMemory::cacheLine)
{
    return AlignedArray<T> (static_cast<T*> (AlignedMemory::Allocate (count * sizeof (T), alignment)));
}

} // namespace platform
