#pragma once

#include "platform/win/AlignedMemory.h"

#include <atomic>
#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;

/** The delay-line arena of one kernel: long and short circular lines for the
    delay, chorus and reverb kinds, in one region per track (0 to 15) and one
    for the return and master effects (16). Modules write 32 new frames per
    block into a line's write staging block, read delayed frames from its read
    staging block and advance its write position by 32; the per-block transfer
    moves the frames between the staging blocks and the rings.

    Each region has 4 long and 8 short line places, enough for the two effect
    slots that share it each holding the kind with the most lines (two Delays
    or two Choruses on a track or on the returns); which places hold a live
    line is tracked, so a new line never lands on one still in use. A line
    reads zeros wherever nothing has been written since it was allocated, so
    a place used before never plays its last owner's samples.

    The arena is reserved, not made resident: a line's ring is any free ring
    of its type (what a line reads never depends on which), taken first from
    the rings already resident. The side that feeds the audio thread keeps a
    region's worth of free rings resident ahead of use, so a project with no
    delay lines costs no arena memory and a new line takes no page fault. */
class DelayMemoryPool
{
public:
    static constexpr int recordCount = 136;
    static constexpr int regionCount = 17;
    static constexpr int lineTypeShort = 1;
    static constexpr int lineTypeLong = 2;
    static constexpr int releasedType = 255;
    static constexpr int shortLineFrames = 8192;
    static constexpr int longLineFrames = 96000;
    static constexpr int shortLinesPerRegion = 8;
    static constexpr int longLinesPerRegion = 4;
    static constexpr int regionFloats = longLinesPerRegion * longLineFrames + shortLinesPerRegion * shortLineFrames;
    static constexpr int writeStagingFrames = 32;
    static constexpr int readStagingFrames = 64;
    /** Free rings of each type kept resident ahead of use: one region's worth. */
    static constexpr int spareLongRings = longLinesPerRegion;
    static constexpr int spareShortRings = shortLinesPerRegion;

    DelayMemoryPool() noexcept;
    ~DelayMemoryPool();
    DelayMemoryPool (const DelayMemoryPool&) = delete;
    DelayMemoryPool& operator= (const DelayMemoryPool&) = delete;

    /** Kernel start: clears every record and reserves the arena (throws
        std::bad_alloc when it cannot be had), with its spare rings resident.
        A second call keeps the arena. */
    void Init (KernelGlobals* globals);
    bool IsInitialised() const noexcept { return initialised; }

    /** Stops (true) or resumes the transfer step. */
    void SetSuspended (bool suspend) noexcept { suspended = suspend; }

    /** A line of type 1 (short) or 2 (long) at the region's first free place of
        that type, priming, write position 0, staging blocks cleared: the index
        of its record. Another type leaves the record free and still returns its
        index. A region outside
        0..16 is the fatal error (-1, 0x9ABCDEF0); no free record, or no free
        place of the type in the region, is (35, 28); both give -1. */
    int AllocateLine (int lineType, int region, int fillLength) noexcept;

    /** Frees a line; indexes outside the records and lines already free are ignored. */
    void ReleaseLine (int index) noexcept;

    /** Staging blocks and fields of a record; null for an index outside 0..135. */
    float* GetReadStaging (int index) noexcept;
    float* GetWriteStaging (int index) noexcept;
    int32_t* GetWritePosition (int index) noexcept;
    int32_t* GetDelay (int index) noexcept;

    /** The ring a live line writes into; null for a free record or an index outside 0..135. */
    const float* GetRing (int index) const noexcept { return index >= 0 && index < recordCount ? records[index].ring : nullptr; }
    int GetLineLength (int index) const noexcept;
    int GetLineType (int index) const noexcept;
    int GetLineRegion (int index) const noexcept;
    bool IsPriming (int index) const noexcept;
    /** Lines of a type counted in a region. */
    int GetLineCount (int lineType, int region) const noexcept;

    /** The per-block transfer step, at the very end of every block. */
    void Transfer() noexcept;

    /** Off the audio thread: makes resident the rings lines have taken before
        they were (more new lines than spares), then more until the free resident
        ones of each type are at least the spares. Safe while the audio thread runs. */
    void KeepSpareRingsResident() noexcept;
    /** Rings of a type made resident so far. */
    int GetResidentRingCount (int lineType) const noexcept;
    /** The arena, `regionCount * regionFloats` floats; null before Init. */
    const float* GetArena() const noexcept { return arena.get(); }

private:
    struct LineRecord
    {
        int32_t length = 0;       // frames; 0 = record free
        uint8_t type = 0;
        uint8_t region = 0;
        uint8_t priming = 0;
        uint8_t index = 0;
        uint8_t place = 0;        // which long or short place of the region
        int32_t writePosition = 0;
        int32_t previousWritePosition = 0;
        int32_t delay = 0;
        int32_t fillLength = 0;
        /** Frames from ring position 0 on written since allocation (the length once full). */
        int32_t writtenFrames = 0;
        int32_t ringSlot = -1;    // which ring of the type's set
        float* ring = nullptr;
    };

    /** The rings of one type, wherever their places are: which are resident
        (set off the audio thread) and which hold a live line (audio thread). */
    struct RingSet
    {
        static constexpr int words = 3;
        int count = 0;
        int frames = 0;
        int spares = 0;
        std::atomic<uint64_t> resident[words] {};
        std::atomic<uint64_t> busy[words] {};

        bool Has (const std::atomic<uint64_t>* bits, int slot) const noexcept
        {
            return (bits[slot / 64].load (std::memory_order_acquire) & (uint64_t { 1 } << (slot % 64))) != 0;
        }
        static void Set (std::atomic<uint64_t>* bits, int slot, bool on) noexcept
        {
            const uint64_t bit = uint64_t { 1 } << (slot % 64);
            if (on)
                bits[slot / 64].fetch_or (bit, std::memory_order_release);
            else
                bits[slot / 64].fetch_and (~bit, std::memory_order_release);
        }
    };

    void ClearRecords() noexcept;
    void TransferLine (LineRecord& line, int index) noexcept;
    /** Copies `count` frames of the ring from `position` (no wrap) into `target`,
        zeros for the frames not written yet. */
    static void ReadWritten (const LineRecord& line, int position, int count, float* target) noexcept;
    void Raise (int32_t first, int32_t second) noexcept;
    RingSet& RingsOf (int lineType) noexcept { return lineType == lineTypeShort ? shortRings : longRings; }
    const RingSet& RingsOf (int lineType) const noexcept { return lineType == lineTypeShort ? shortRings : longRings; }
    float* RingAddress (int lineType, int slot) noexcept;
    /** A free ring of the type, its own place's first when that one is resident. */
    int PickRing (int lineType, int ownSlot) noexcept;

    bool initialised = false;
    bool suspended = false;
    int32_t lineCounts[4][regionCount] {};
    int liveLines = 0;
    uint8_t shortPlacesUsed[regionCount] {};
    uint8_t longPlacesUsed[regionCount] {};
    LineRecord records[recordCount];
    RingSet shortRings;
    RingSet longRings;
    platform::AlignedArray<float> arena;
    KernelGlobals* globals = nullptr;
    alignas (16) float writeStaging[recordCount][writeStagingFrames] {};
    alignas (16) float readStaging[recordCount][readStagingFrames] {};
};

} // namespace NORVELL_VEXEL
