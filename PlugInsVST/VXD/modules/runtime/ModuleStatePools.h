#pragma once

#include "ModuleStatePool.h"

#include <cstddef>

namespace NORVELL_VEXEL
{
class KernelGlobals;
struct ModuleSlot;

/** Object count and sizes of one module-state class. `storedObjectSize` is the
    size the engine's stored layout gives; objects in memory are larger because
    the module states hold 64-bit pointers (every 4-byte field of the small
    classes may double; the two large classes are float arrays and get a margin). */
struct ModuleStateClassLayout
{
    int objectCount;
    size_t storedObjectSize;
    size_t objectSize;
};

/** The seven module-state classes of one kernel. */
class ModuleStatePools
{
public:
    static constexpr int classCount = 7;

    static constexpr ModuleStateClassLayout layouts[classCount] = {
        { 208, 528, 1040 },
        { 64, 80, 144 },
        { 211, 5416, 10816 },
        { 203, 1168, 2320 },
        { 36, 32832, 65648 },
        { 4, 8662580, 8666688 },
        { 1, 9237760, 9241856 },
    };

    /** Payload bytes (room for a module state) of class `classNumber`; 0 outside 0..6. */
    static constexpr size_t GetPayloadSize (int classNumber) noexcept
    {
        return classNumber >= 0 && classNumber < classCount ? layouts[classNumber].objectSize - ModuleStatePool::headerBytes : 0;
    }

    ModuleStatePools() = default;
    ModuleStatePools (const ModuleStatePools&) = delete;
    ModuleStatePools& operator= (const ModuleStatePools&) = delete;

    /** A class holding at most this many bytes is kept resident whole; a larger
        one (a few objects of megabytes each) only for the objects in use. */
    static constexpr size_t wholeResidentBytes = 4u << 20;

    /** Creates the seven classes and prefaults them (below); `tables` (the kernel
        globals) gives Allocate the module tables. Throws std::bad_alloc when the
        storage cannot be had. */
    void Create (const KernelGlobals* tables);

    /** Not the audio thread: makes resident every object of the small classes and
        the objects handed out so far of the large ones, so that the audio thread
        takes no page fault in them. Safe while the audio thread allocates. */
    void Prefault() noexcept;
    void Destroy() noexcept;

    ModuleStatePool& GetPool (int classNumber) noexcept { return pools[classNumber]; }
    const ModuleStatePool& GetPool (int classNumber) const noexcept { return pools[classNumber]; }

    /** A state of class `classNumber` for the kind; null when the class is outside
        0..6 or exhausted. */
    ModuleSlot* Allocate (int classNumber, int kind) noexcept;
    /** A state from the kind's class (by the catalogue); null as above. */
    ModuleSlot* AllocateForKind (int kind) noexcept;

    /** Returns an instance to the class it came from; anything that is not a live
        state of these pools is ignored. */
    void ReleaseModule (ModuleSlot* instance) noexcept;

    int GetFreeCount (int classNumber) const noexcept;

private:
    ModuleStatePool pools[classCount];
    const KernelGlobals* tables = nullptr;
};

} // namespace NORVELL_VEXEL
