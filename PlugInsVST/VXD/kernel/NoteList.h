#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A track program's notes and the voices they hold: 32 entries linked from
    the first (oldest, or lowest note in the sorted modes) to the last, with
    a free list. Entries are marked pending when an event changes them; the
    kernel turns pending entries into voice allocations and releases once per
    block. Indexes are 7 bits, 127 = none. */
class NoteList
{
public:
    static constexpr int capacity = 32;
    static constexpr uint8_t none = 127;

    // Entry types (flag bits 0-1) and flag bits.
    static constexpr int typeNoteOn = 1;
    static constexpr int typeRetrigger = 2;
    static constexpr int typeNoteOff = 3;
    static constexpr uint8_t typeMask = 0x03;
    static constexpr uint8_t pendingBit = 0x04;
    static constexpr uint8_t freshBit = 0x08;

    // Key transitions (what the first note-on and the last note-off did).
    static constexpr int firstKeyDown = 1;
    static constexpr int lastKeyUp = 2;

    struct Entry
    {
        uint8_t flags = 0;
        uint8_t next = none;      ///< toward the last
        uint8_t previous = none;  ///< toward the first
        uint8_t note = 0;
        uint8_t velocity = 0;
        uint8_t heldNote = 0;     ///< cleared at note-off
        uint8_t holdCount = 0;
        uint8_t index = 0;
        uint32_t voiceWord = 0;
        uint32_t reserved = 0;

        int GetType() const noexcept { return flags & typeMask; }
        void SetType (int type) noexcept { flags = (uint8_t) ((flags & ~typeMask) | (type & typeMask)); }
        bool IsPending() const noexcept { return (flags & pendingBit) != 0; }
        bool IsFresh() const noexcept { return (flags & freshBit) != 0; }
    };

    NoteList() noexcept { Reset (0); }

    /** Empties the list and copies the program's track in. */
    void Reset (int programTrack) noexcept;
    void SetTrack (int programTrack) noexcept { track = (uint8_t) programTrack; }

    /** The entry of a note (by note or by held note), searching from the last entry. */
    Entry* FindNote (int note) noexcept;
    Entry* FindHeldNote (int note) noexcept;
    Entry* FindFirstOfType (int type) noexcept;
    /** The entry whose voice word holds `voice`; null when none does. */
    Entry* FindVoice (int voice) noexcept;

    /** A new cleared entry at the last end; null when 32 exist. */
    Entry* Append() noexcept;
    /** A new cleared entry before the first one whose note is at least `note`. */
    Entry* InsertSorted (int note) noexcept;
    void MoveToLast (Entry& entry) noexcept;

    /** Back to the free list; the change marker is cleared when the list becomes empty. */
    void Remove (Entry& entry) noexcept;
    bool RemoveNote (int note) noexcept;
    bool RemoveIndex (int index) noexcept;
    /** Removes the voice from the entry that holds it, if the list belongs to
        `programTrack`. Returns that entry (null when none held it). */
    Entry* RemoveVoice (int programTrack, int voice) noexcept;
    /** Removes every note-off entry that has no voices; returns how many. */
    int RemoveVoicelessNoteOffs() noexcept;

    /** Pending (and fresh when asked), counting one change. */
    void MarkPending (Entry& entry, bool fresh) noexcept;

    Entry* First() noexcept { return At (first); }
    Entry* Last() noexcept { return At (last); }
    Entry* Next (const Entry& entry) noexcept { return At (entry.next); }
    Entry* Previous (const Entry& entry) noexcept { return At (entry.previous); }
    bool IsFirst (const Entry& entry) const noexcept { return entry.index == first; }
    bool IsLast (const Entry& entry) const noexcept { return entry.index == last; }
    Entry* At (int index) noexcept { return index >= 0 && index < capacity ? &entries[index] : nullptr; }

    int GetCount() const noexcept { return count; }
    int GetKeysHeld() const noexcept { return keysHeld; }
    int GetTrack() const noexcept { return track; }
    int GetChangeCount() const noexcept { return changeCounter; }
    uint32_t GetChangeMarker() const noexcept { return changeMarker; }

    /** A note-on (true) or note-off counts in the keys held; the first key down
        and the last key up are remembered as the key transition. */
    void CountKey (bool on) noexcept;
    void StartEvent() noexcept { changeCounter = 0; }
    /** The key transition since it was last cleared (0, firstKeyDown or lastKeyUp). */
    int GetKeyTransition() const noexcept { return keyTransition; }
    void ClearKeyTransition() noexcept { keyTransition = 0; }

private:
    Entry* TakeFree() noexcept;
    void Link (Entry& entry, uint8_t before) noexcept;
    void Unlink (Entry& entry) noexcept;

    uint8_t freeHead = 0;
    uint8_t first = none;
    uint8_t last = none;
    uint8_t count = 0;
    uint8_t keysHeld = 0;
    uint8_t keyTransition = 0;
    uint8_t track = 0;
    uint8_t changeCounter = 0;
    uint32_t changeMarker = 0;
    Entry entries[capacity];
};

static_assert (sizeof (NoteList::Entry) == 16, "a note entry is 16 bytes");

} // namespace NORVELL_VEXEL
