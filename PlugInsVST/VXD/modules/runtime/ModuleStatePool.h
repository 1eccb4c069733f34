#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
struct ModuleSlot;

/** One size class of module states: a fixed number of equal objects, each a
    16-byte header and the payload that holds one module instance, on a last-in
    first-out free list. Objects never handed out yet are free in index order
    behind the list; their memory is still the system's zeroed, untouched pages,
    so they cost nothing resident until the class is prefaulted or they are used. */
class ModuleStatePool
{
public:
    static constexpr size_t headerBytes = 16;
    static constexpr int maxObjects = 0xfff;  // 12-bit indices; 0xFFF ends the list
    static constexpr uint32_t endOfList = 0xfff;

    // The first header word.
    static constexpr uint32_t nextMask = 0xfff;
    static constexpr int ownIndexShift = 12;
    static constexpr int classShift = 24;
    static constexpr uint32_t classMask = 0x3f;
    static constexpr uint32_t freeBit = 1u << 30;

    ModuleStatePool() = default;
    ~ModuleStatePool() { Destroy(); }
    ModuleStatePool (const ModuleStatePool&) = delete;
    ModuleStatePool& operator= (const ModuleStatePool&) = delete;

    /** Reserves the storage (zeroed, no page touched); every object is free, in
        index order. False when the storage cannot be had or the sizes are unusable. */
    bool Create (int classNumber, int objectCount, size_t objectSize);
    void Destroy() noexcept;

    /** Takes the first free object: zero-fills it (an object never used is zero
        already), restores its header and runs ModuleSlot::Init for the kind.
        Null when the class is exhausted. */
    ModuleSlot* Allocate (int kind, const KernelGlobals* tables) noexcept;

    /** Returns the object of a payload to the list. Objects already free and
        addresses that are not an object of this pool are ignored. */
    void Free (void* payload) noexcept;

    bool Owns (const void* payload) const noexcept;

    /** Not the audio thread: makes resident the objects handed out so far and
        `spare` more, so the audio thread's next takes find their pages. Safe
        while the audio thread allocates and frees. */
    void Prefault (int spare) noexcept;
    /** Objects handed out at least once (those from 0 on; the rest are untouched). */
    int GetUsedObjectCount() const noexcept { return usedObjects.load (std::memory_order_acquire); }

    int GetClassNumber() const noexcept { return classNumber; }
    int GetObjectCount() const noexcept { return objectCount; }
    int GetFreeCount() const noexcept { return freeCount; }
    size_t GetObjectSize() const noexcept { return objectSize; }
    size_t GetPayloadSize() const noexcept { return objectSize > headerBytes ? objectSize - headerBytes : 0; }
    /** The objects' memory (objectCount x objectSize bytes), null before Create. */
    const uint8_t* GetStorage() const noexcept { return storage; }

private:
    uint32_t& HeaderWord (int index) noexcept;
    int IndexOf (const void* payload) const noexcept;

    int classNumber = 0;
    int firstFree = -1;
    uint8_t* storage = nullptr;
    int objectCount = 0;
    size_t objectSize = 0;
    int freeCount = 0;
    /** Objects from this index on were never handed out. Written by the allocating thread. */
    std::atomic<int> usedObjects { 0 };
    /** Objects below this index are resident (the prefaulting thread's own count). */
    int residentObjects = 0;
};

} // namespace NORVELL_VEXEL
