#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;

/** The kernel's ordered list of voice slots through which voices are taken and
    stolen: one entry per voice, linked from the newest sounding entry (head)
    to the entry released longest ago (tail), with a per-track mask of the
    linked voices. This kernel core keeps the entries and masks; the linking
    operations come with the voice allocation. */
class VoiceSlotList
{
public:
    static constexpr int entryCount = 16;
    static constexpr int noTrack = 31;

    // Entry flags.
    static constexpr uint8_t soundingFlag = 1;
    static constexpr uint8_t unlinkedFlag = 2;
    static constexpr uint8_t modeFlag = 4;

    // Allocator states of an entry.
    static constexpr uint8_t stateFree = 1;

    struct Entry
    {
        int8_t previous = -1;
        int8_t next = -1;
        uint8_t note = 0;
        uint8_t allocatorState = stateFree;
        uint8_t track = noTrack;
        uint8_t flags = unlinkedFlag;
        /** Bit 0 return the cost, bit 1 return the resources, bit 2 release in the program. */
        uint8_t releaseFlags = 0;
        uint32_t timeStamp = 0;
    };

    /** Empty list: no linked entry, counts and masks 0, every entry unlinked and free. */
    void Init (KernelGlobals* owner) noexcept;

    int GetHead() const noexcept { return head; }
    int GetTail() const noexcept { return tail; }
    int GetLinkedCount() const noexcept { return linkedCount; }
    /** Bit v set while voice v is linked for the track (slot 0 to 15). */
    uint16_t GetTrackMask (int trackSlot) const noexcept;

    Entry* GetEntry (int voice) noexcept { return voice >= 0 && voice < entryCount ? &entries[voice] : nullptr; }
    const Entry* GetEntry (int voice) const noexcept { return voice >= 0 && voice < entryCount ? &entries[voice] : nullptr; }

private:
    KernelGlobals* owner = nullptr;
    int8_t head = -1;
    int8_t releaseMarker = -1;
    int8_t tail = -1;
    uint8_t linkedCount = 0;
    uint8_t linkedReleasedCount = 0;
    uint16_t trackMasks[16] {};
    Entry entries[entryCount];
};

} // namespace NORVELL_VEXEL
