#pragma once

#include <cstddef>
#include <memory>

namespace platform
{
/** Aligned allocation for engine buffers (SIMD loads want 16-byte alignment
    at least; pools use a cache line).

    Large blocks come straight from the system, which hands out zeroed pages:
    nothing writes them to zero again. `Allocate` makes every page resident at
    once, for memory the audio thread uses from the start; `Reserve` leaves
    the pages to be made when first touched (or by `Prefault`), for pools of
    which only a part is ever used. */
class AlignedMemory
{
public:
    static constexpr size_t cacheLine = 64;
    static constexpr size_t pageSize = 4096;

    /** Returns zeroed, resident memory of at least `size` bytes aligned to
        `alignment` (a power of two), or nullptr. A size of 0 still returns a unique block. */
    static void* Allocate (size_t size, size_t alignment = cacheLine);

    /** As Allocate, but a large block's pages are only made when first touched:
        the block costs no resident memory until it is used. */
    static void* Reserve (size_t size, size_t alignment = cacheLine);

    /** Makes the pages of [start, start + bytes) resident and writable without
        changing a byte, so that a later first touch (on the audio thread, say)
        takes no page fault. Safe while other threads read and write the range. */
    static void Prefault (void* start, size_t bytes) noexcept;

    /** Releases memory from Allocate or Reserve; nullptr is ignored. */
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

/** An aligned, zeroed, resident array. */
template <typename T>
AlignedArray<T> MakeAlignedArray (size_t count, size_t alignment = AlignedMemory::cacheLine)
{
    if (count > (size_t) -1 / sizeof (T))
        return nullptr;
    return AlignedArray<T> (static_cast<T*> (AlignedMemory::Allocate (count * sizeof (T), alignment)));
}

/** An aligned, zeroed array whose pages are made when first touched (see AlignedMemory::Reserve). */
template <typename T>
AlignedArray<T> MakeReservedArray (size_t count, size_t alignment = AlignedMemory::cacheLine)
{
    if (count > (size_t) -1 / sizeof (T))
        return nullptr;
    return AlignedArray<T> (static_cast<T*> (AlignedMemory::Reserve (count * sizeof (T), alignment)));
}

} // namespace platform
