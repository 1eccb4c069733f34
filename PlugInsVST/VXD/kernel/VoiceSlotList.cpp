/*
 * Keeps a doubly linked list inside a fixed array, with voice indexes as links and -1 for no
 * neighbour. Insert and Remove check everything before they write, then update links, head, tail,
 * release marker, counts and track masks together. Init comes first, since it empties the list and
 * sets the owner that receives the errors.
 */
#include "VoiceSlotList.h"

#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"

namespace NORVELL_VEXEL
{
namespace
{
// Each misuse has its own second code, 44 to 48, so the raised pair tells which check failed.
constexpr FatalErrorCodes insertOutOfRange { 40, 44 };
constexpr FatalErrorCodes removeOutOfRange { 41, 45 };
constexpr FatalErrorCodes insertLinked { 41, 46 };
constexpr FatalErrorCodes removeUnlinked { 41, 47 };
constexpr FatalErrorCodes brokenSingleEntry { 41, 48 };
} // namespace

void VoiceSlotList::Init (KernelGlobals* listOwner) noexcept
{
    owner = listOwner;
    head = -1;
    releaseMarker = -1;
    tail = -1;
    linkedCount = 0;
    linkedReleasedCount = 0;
    for (auto& mask : trackMasks)
        mask = 0;
    for (auto& entry : entries)
        entry = Entry();
}

void VoiceSlotList::Raise (int first, int second) noexcept
{
    if (owner != nullptr && owner->fatalError != nullptr)
        owner->fatalError->Raise (first, second);
}

uint16_t VoiceSlotList::GetTrackMask (int trackSlot) const noexcept
{
    return trackSlot >= 0 && trackSlot < 16 ? trackMasks[trackSlot] : 0;
}

void VoiceSlotList::ResetEntry (int voice) noexcept
{
    // A linked entry is left alone, because wiping its links would leave its neighbours pointing
    // at it.
    if (Entry* entry = GetEntry (voice); entry != nullptr && ! entry->IsLinked())
        *entry = Entry();
}

int VoiceSlotList::Insert (int voice, int track, int allocatorState, bool sounding, int note, bool mode, uint32_t timeStamp) noexcept
{
    if (voice < 0 || voice >= entryCount)
    {
        Raise (insertOutOfRange.first, insertOutOfRange.second);
        return -1;
    }
    Entry& entry = entries[voice];
    if (entry.IsLinked())
    {
        Raise (insertLinked.first, insertLinked.second);
        return -1;
    }

    entry.note = (uint8_t) note;
    entry.allocatorState = (uint8_t) allocatorState;
    entry.track = (uint8_t) track;
    // Overwriting all flags also clears unlinkedFlag, which is what marks the entry as linked.
    // releaseFlags is not written and keeps its value.
    entry.flags = (uint8_t) ((sounding ? soundingFlag : 0) | (mode ? modeFlag : 0));
    entry.timeStamp = timeStamp;
    // A track outside 0 to 15 is still linked, but no mask shows it.
    if (track >= 0 && track < 16)
        trackMasks[track] = (uint16_t) (trackMasks[track] | (1u << voice));

    const int8_t self = (int8_t) voice;
    if (sounding)
    {
        entry.previous = -1;
        entry.next = head;
        if (head >= 0)
            entries[head].previous = self;
        head = self;
        if (tail < 0)
            tail = self;
    }
    else
    {
        // In front of the newest released entry, or at the tail when none is released.
        const int8_t before = releaseMarker;
        // Example: with 2 and 1 sounding and 5 released, the order is 2, 1, 5 and the marker is 5.
        // Inserting 7 as released gives before 5 and after 1, so the order becomes 2, 1, 7, 5.
        // With nothing released, before is -1 and 7 goes behind the tail.
        const int8_t after = before >= 0 ? entries[before].previous : tail;
        entry.next = before;
        entry.previous = after;
        if (after >= 0)
            entries[after].next = self;
        else
            head = self;
        if (before >= 0)
            entries[before].previous = self;
        else
            tail = self;
        releaseMarker = self;
        ++linkedReleasedCount;
    }
    ++linkedCount;
    return 0;
}

int VoiceSlotList::Remove (int voice) noexcept
{
    if (voice < 0 || voice >= entryCount)
    {
        Raise (removeOutOfRange.first, removeOutOfRange.second);
        return -1;
    }
    Entry& entry = entries[voice];
    if (! entry.IsLinked())
    {
        Raise (removeUnlinked.first, removeUnlinked.second);
        return -1;
    }
    // A lone entry can have no neighbours; a link here means the list is corrupt, so nothing is
    // changed.
    if (linkedCount == 1 && (entry.previous >= 0 || entry.next >= 0))
    {
        Raise (brokenSingleEntry.first, brokenSingleEntry.second);
        return -1;
    }

    if (entry.track < 16)
        trackMasks[entry.track] = (uint16_t) (trackMasks[entry.track] & ~(1u << voice));

    // Read before the entry is reset, since a fresh entry counts as not sounding and would lower
    // the released count wrongly.
    const bool released = ! entry.IsSounding();
    if (releaseMarker == voice)
        releaseMarker = entry.next;  // the next older released entry, or none
    if (entry.previous >= 0)
        entries[entry.previous].next = entry.next;
    else
        head = entry.next;
    if (entry.next >= 0)
        entries[entry.next].previous = entry.previous;
    else
        tail = entry.previous;

    // This also wipes note, track, time stamp and release flags, so a caller that needs them reads
    // them before Remove.
    entry = Entry();
    --linkedCount;
    if (released && linkedReleasedCount > 0)
        --linkedReleasedCount;
    return 0;
}

} // namespace NORVELL_VEXEL
