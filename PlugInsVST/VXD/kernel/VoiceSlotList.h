#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;

/** The kernel's ordered list of voice slots through which voices are taken and
    stolen: one entry per voice, linked from the head (sounding entries, newest
    first) to the tail (released entries, newest first), so the tail is the
    entry released longest ago. The release marker is the newest released
    entry. A mask per track tells which voices are linked for it.

    Misuse (an index out of range, inserting a linked entry, removing an
    unlinked one, a broken one-entry list) is an engine fatal error of the
    owner's kernel and changes nothing. */
class VoiceSlotList
{
public:
    static constexpr int entryCount = 16;
    static constexpr int noTrack = 31;

    // Entry flags.
    static constexpr uint8_t soundingFlag = 1;
    static constexpr uint8_t unlinkedFlag = 2;
    static constexpr uint8_t modeFlag = 4;

    // Release flags.
    static constexpr uint8_t returnCost = 1;
    static constexpr uint8_t returnResources = 2;
    static constexpr uint8_t releaseInProgram = 4;

    // Allocator states of an entry (the voice states 5, 6, 7 and 10 are copied from the voice).
    static constexpr uint8_t stateFree = 1;
    static constexpr uint8_t stateStopped = 2;
    static constexpr uint8_t stateReleasing = 3;
    static constexpr uint8_t stateFinished = 4;
    static constexpr uint8_t stateStarting = 11;
    static constexpr uint8_t stateTakenAway = 12;
    static constexpr uint8_t stateStoppedAfterTakenAway = 13;

    struct Entry
    {
        int8_t previous = -1;     ///< toward the head
        int8_t next = -1;         ///< toward the tail
        uint8_t note = 0;
        uint8_t allocatorState = stateFree;
        uint8_t track = noTrack;
        uint8_t flags = unlinkedFlag;
        /** Bit 0 return the cost, bit 1 return the resources, bit 2 release in the program. */
        uint8_t releaseFlags = 0;
        uint32_t timeStamp = 0;

        bool IsLinked() const noexcept { return (flags & unlinkedFlag) == 0; }
        bool IsSounding() const noexcept { return (flags & soundingFlag) != 0; }
        bool HasModeFlag() const noexcept { return (flags & modeFlag) != 0; }
    };

    /** Empty list: no linked entry, counts and masks 0, every entry unlinked and free. */
    void Init (KernelGlobals* owner) noexcept;

    /** Links voice `voice`'s entry: a sounding entry at the head, a released one in
        front of the release marker (at the tail when none is released) where it
        becomes the marker. 0, or -1 after a fatal error. */
    int Insert (int voice, int track, int allocatorState, bool sounding, int note, bool modeFlag, uint32_t timeStamp) noexcept;

    /** Unlinks voice `voice`'s entry and resets it to the free state. 0, or -1 after a fatal error. */
    int Remove (int voice) noexcept;

    int GetHead() const noexcept { return head; }
    int GetTail() const noexcept { return tail; }
    int GetReleaseMarker() const noexcept { return releaseMarker; }
    int GetLinkedCount() const noexcept { return linkedCount; }
    int GetLinkedReleasedCount() const noexcept { return linkedReleasedCount; }
    /** Bit v set while voice v is linked for the track (slot 0 to 15). */
    uint16_t GetTrackMask (int trackSlot) const noexcept;

    Entry* GetEntry (int voice) noexcept { return voice >= 0 && voice < entryCount ? &entries[voice] : nullptr; }
    const Entry* GetEntry (int voice) const noexcept { return voice >= 0 && voice < entryCount ? &entries[voice] : nullptr; }

    /** Resets one entry to the free, unlinked state (it must not be linked). */
    void ResetEntry (int voice) noexcept;

private:
    void Raise (int first, int second) noexcept;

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
