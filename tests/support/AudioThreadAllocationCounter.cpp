/*
 * Counts the allocations and releases of threads marked as audio threads, in two layers: operator
 * new and delete, and below them the malloc family. A call to new raises insideNew, is counted in
 * Allocate, then passes through the malloc here uncounted and on to the C library. The mark
 * belongs to a thread while the totals are shared, so one thread can read what another did. A
 * thread has to be marked before its calls count.
 */
#include "AudioThreadAllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Replacing the allocation functions in the executable makes every library in
// the process, dlopen'ed ones included, call these. The counting itself must
// not allocate: a plain thread-local flag and two atomics.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  #define VEXEL_COUNT_MALLOC 0
#else
  // The sanitizers put their own malloc in place, so under them only operator new and delete are
  // replaced and counted.
  #define VEXEL_COUNT_MALLOC 1
#endif

namespace
{
// constinit rules out initialisation at run time, so the flag can be read inside malloc however
// early that is called.
constinit thread_local bool audioThread = false;
// Relaxed adds are enough for the totals, as no other data is published through them.
std::atomic<uint64_t> allocations { 0 };
std::atomic<uint64_t> releases { 0 };

inline void CountAllocation() noexcept
{
    if (audioThread)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

inline void CountRelease (void* pointer) noexcept
{
    // Freeing null releases nothing, so it is not counted.
    if (audioThread && pointer != nullptr)
        releases.fetch_add (1, std::memory_order_relaxed);
}

void* Allocate (std::size_t size)
{
    CountAllocation();
    if (void* p = std::malloc (size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned (std::size_t size, std::align_val_t alignment)
{
    CountAllocation();
    const auto align = std::max<std::size_t> (static_cast<std::size_t> (alignment), sizeof (void*));
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 become 163 /
    // 64 * 64 = 128, and 0 bytes become 64.
    const auto rounded = ((size != 0 ? size : 1) + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded))
        return p;
    throw std::bad_alloc();
}

void Release (void* pointer) noexcept
{
    CountRelease (pointer);
    std::free (pointer);
}
} // namespace

namespace vexel_test
{
// Marks the calling thread only, so the audio thread has to make this call itself.
void AudioThreadAllocationCounter::MarkCurrentThread (bool isAudioThread) noexcept { audioThread = isAudioThread; }
bool AudioThreadAllocationCounter::IsCurrentThreadMarked() noexcept { return audioThread; }
uint64_t AudioThreadAllocationCounter::GetAllocations() noexcept { return allocations.load(); }
uint64_t AudioThreadAllocationCounter::GetReleases() noexcept { return releases.load(); }
// The totals are cleared one after the other, not in one step, so a marked thread that runs
// meanwhile may be counted in one and not the other.
void AudioThreadAllocationCounter::Reset() noexcept { allocations = 0; releases = 0; }
// Tells a test whether direct calls to malloc and free are seen, or only new and delete.
bool AudioThreadAllocationCounter::CountsMalloc() noexcept { return VEXEL_COUNT_MALLOC != 0; }
} // namespace vexel_test

#if VEXEL_COUNT_MALLOC
// malloc and friends forward to the C library's own entry points; the
// counting flag makes operator new's calls count once, not twice.
extern "C" {
// The C library's own entry points; calling malloc from the malloc below would recurse without
// end.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

namespace
{
// Above 0 while an operator new or delete runs on this thread.
constinit thread_local int insideNew = 0;
}

void* malloc (std::size_t size)
{
    // On a marked thread a direct malloc adds 1 here; one made by new arrives with insideNew at 1
    // and was already counted in Allocate.
    if (insideNew == 0)
        CountAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    // The operators do not use calloc, so there is no insideNew to look at.
    CountAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, std::size_t size)
{
    // Counts as one allocation whether or not the block moves; an old block the C library gives up
    // inside is not counted as a release.
    CountAllocation();
    return __libc_realloc (pointer, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    if (insideNew == 0)
        CountAllocation();
    return __libc_memalign (alignment, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    CountAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    // The alignment has to be a power of two and a multiple of a pointer's size: 24 passes the
    // first test with 8-byte pointers but fails the second, as 24 & 23 is 16. A refused call is
    // not counted.
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return 22; // EINVAL
    CountAllocation();
    void* p = __libc_memalign (alignment, size);
    // For size 0 a null block is a valid result and not a lack of memory.
    if (p == nullptr && size != 0)
        return 12; // ENOMEM
    *result = p;
    return 0;
}

void free (void* pointer)
{
    if (insideNew == 0)
        CountRelease (pointer);
    __libc_free (pointer);
}
} // extern "C"

  // The local object's destructor lowers the depth on every way out, also when Allocate throws. It
  // expands to several statements, so it belongs at the start of a function's body and not under a
  // bare if.
  #define VEXEL_NEW_SCOPE ++insideNew; struct Leave { ~Leave() { --insideNew; } } leave
#else
  #define VEXEL_NEW_SCOPE
#endif

void* operator new (std::size_t size) { VEXEL_NEW_SCOPE; return Allocate (size); }
void* operator new[] (std::size_t size) { VEXEL_NEW_SCOPE; return Allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    VEXEL_NEW_SCOPE;
    // Shares the throwing path and turns its bad_alloc into the null that the nothrow form
    // promises.
    try { return Allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    VEXEL_NEW_SCOPE;
    try { return Allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t alignment) { VEXEL_NEW_SCOPE; return AllocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { VEXEL_NEW_SCOPE; return AllocateAligned (size, alignment); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    VEXEL_NEW_SCOPE;
    try { return AllocateAligned (size, alignment); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    VEXEL_NEW_SCOPE;
    try { return AllocateAligned (size, alignment); } catch (...) { return nullptr; }
}

// Release counts the block, then calls free with insideNew raised, so that free does not count it
// again. Plain and aligned blocks both go back this way, so size and alignment are ignored.
void operator delete (void* p) noexcept { VEXEL_NEW_SCOPE; Release (p); }
void operator delete[] (void* p) noexcept { VEXEL_NEW_SCOPE; Release (p); }
void operator delete (void* p, std::size_t) noexcept { VEXEL_NEW_SCOPE; Release (p); }
void operator delete[] (void* p, std::size_t) noexcept { VEXEL_NEW_SCOPE; Release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { VEXEL_NEW_SCOPE; Release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { VEXEL_NEW_SCOPE; Release (p); }
void operator delete (void* p, std::align_val_t) noexcept { VEXEL_NEW_SCOPE; Release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { VEXEL_NEW_SCOPE; Release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { VEXEL_NEW_SCOPE; Release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { VEXEL_NEW_SCOPE; Release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { VEXEL_NEW_SCOPE; Release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { VEXEL_NEW_SCOPE; Release (p); }
