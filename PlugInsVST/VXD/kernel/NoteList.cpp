/*
 * Keeps a track's notes in a fixed array whose entries are chained by index, either in the note
 * list or in the free list. Adding an entry takes the free head, links it and raises the count;
 * removing one does the reverse. Callers fill in the note, type and voices themselves, then mark
 * the entry pending. Nothing is allocated, and a full list is reported by a null entry.
 */
#include "NoteList.h"

#include "VoiceWord.h"

namespace NORVELL_VEXEL
{
void NoteList::Reset (int programTrack) noexcept
{
    for (int i = 0; i < capacity; ++i)
    {
        entries[i] = Entry();
        entries[i].index = (uint8_t) i;
        // Entry 0 leads to 1 and so on up to 31, whose `none` ends the free list; At turns 127
        // into null because it is not below 32.
        entries[i].next = i + 1 < capacity ? (uint8_t) (i + 1) : none;
    }
    freeHead = 0;
    first = none;
    last = none;
    count = 0;
    keysHeld = 0;
    keyTransition = 0;
    track = (uint8_t) programTrack;
    changeCounter = 0;
    changeMarker = 0;
}

NoteList::Entry* NoteList::FindNote (int note) noexcept
{
    for (Entry* e = Last(); e != nullptr; e = Previous (*e))
        if (e->note == note)
            return e;
    return nullptr;
}

NoteList::Entry* NoteList::FindHeldNote (int note) noexcept
{
    // Note-offs are passed over because their cleared held note of 0 would otherwise match a
    // search for note 0.
    for (Entry* e = Last(); e != nullptr; e = Previous (*e))
        if (e->heldNote == note && e->GetType() != typeNoteOff)
            return e;
    return nullptr;
}

NoteList::Entry* NoteList::FindFirstOfType (int type) noexcept
{
    for (Entry* e = First(); e != nullptr; e = Next (*e))
        if (e->GetType() == type)
            return e;
    return nullptr;
}

NoteList::Entry* NoteList::FindVoice (int voice) noexcept
{
    for (Entry* e = First(); e != nullptr; e = Next (*e))
        if (VoiceWord::Contains (e->voiceWord, voice))
            return e;
    return nullptr;
}

// The entry comes back unlinked and uncounted, so the caller must link it and raise the count.
NoteList::Entry* NoteList::TakeFree() noexcept
{
    Entry* entry = At (freeHead);
    if (entry == nullptr || count >= capacity)
        return nullptr;
    freeHead = entry->next;
    // Clearing the entry sets its index to 0, so the index is saved first and put back; links are
    // built from it.
    const uint8_t index = entry->index;
    *entry = Entry();
    entry->index = index;
    return entry;
}

// With `before` at `none` the entry becomes the last one.
void NoteList::Link (Entry& entry, uint8_t before) noexcept
{
    Entry* after = At (before);
    entry.next = before;
    entry.previous = after != nullptr ? after->previous : last;
    if (Entry* previous = At (entry.previous))
        previous->next = entry.index;
    else
        first = entry.index;
    if (after != nullptr)
        after->previous = entry.index;
    else
        last = entry.index;
}

void NoteList::Unlink (Entry& entry) noexcept
{
    if (Entry* previous = At (entry.previous))
        previous->next = entry.next;
    else
        first = entry.next;
    if (Entry* next = At (entry.next))
        next->previous = entry.previous;
    else
        last = entry.previous;
    entry.next = none;
    entry.previous = none;
}

NoteList::Entry* NoteList::Append() noexcept
{
    Entry* entry = TakeFree();
    if (entry == nullptr)
        return nullptr;
    Link (*entry, none);
    ++count;
    return entry;
}

// The new entry's own note is still 0, and the caller has to set it before the next sorted insert.
// With notes 40, 50 and 60, inserting 50 lands in front of the existing 50.
NoteList::Entry* NoteList::InsertSorted (int note) noexcept
{
    uint8_t before = none;
    for (Entry* e = First(); e != nullptr; e = Next (*e))
        if (e->note >= note)
        {
            before = e->index;
            break;
        }
    Entry* entry = TakeFree();
    if (entry == nullptr)
        return nullptr;
    Link (*entry, before);
    ++count;
    return entry;
}

void NoteList::MoveToLast (Entry& entry) noexcept
{
    if (IsLast (entry))
        return;
    Unlink (entry);
    Link (entry, none);
}

// The entry must be linked, since Unlink takes a missing neighbour to mean an end of the list.
void NoteList::Remove (Entry& entry) noexcept
{
    if (entry.index >= capacity || count == 0)
        return;
    Unlink (entry);
    const uint8_t index = entry.index;
    entry = Entry();
    entry.index = index;
    entry.next = freeHead;
    freeHead = index;
    if (--count == 0)
        changeMarker = 0;
}

bool NoteList::RemoveNote (int note) noexcept
{
    Entry* entry = FindNote (note);
    if (entry == nullptr)
        return false;
    Remove (*entry);
    return true;
}

bool NoteList::RemoveIndex (int index) noexcept
{
    // Only linked entries: a free one is reached from the free list, not from first.
    for (Entry* e = First(); e != nullptr; e = Next (*e))
        if (e->index == index)
        {
            Remove (*e);
            return true;
        }
    return false;
}

// The entry stays linked even when its last voice goes; RemoveVoicelessNoteOffs later collects it
// if it is a note-off.
NoteList::Entry* NoteList::RemoveVoice (int programTrack, int voice) noexcept
{
    if (programTrack != track)
        return nullptr;
    Entry* entry = FindVoice (voice);
    if (entry != nullptr)
        entry->voiceWord = VoiceWord::Remove (entry->voiceWord, voice);
    return entry;
}

int NoteList::RemoveVoicelessNoteOffs() noexcept
{
    int removed = 0;
    for (Entry* e = First(); e != nullptr;)
    {
        // The successor is read first because Remove points `next` into the free list.
        Entry* next = Next (*e);
        if (e->GetType() == typeNoteOff && VoiceWord::GetCount (e->voiceWord) == 0)
        {
            Remove (*e);
            ++removed;
        }
        e = next;
    }
    return removed;
}

// With `fresh` false, a fresh bit that is already set stays set.
void NoteList::MarkPending (Entry& entry, bool fresh) noexcept
{
    entry.flags = (uint8_t) (entry.flags | pendingBit | (fresh ? freshBit : 0));
    ++changeCounter;
}

// The count stops at 255 and ignores a note-off at 0. Only the latest transition is kept, so a
// single key pressed and released before a clear leaves lastKeyUp.
void NoteList::CountKey (bool on) noexcept
{
    if (on)
    {
        if (keysHeld == 0)
            keyTransition = firstKeyDown;
        if (keysHeld < 0xff)
            ++keysHeld;
    }
    else if (keysHeld > 0)
    {
        if (keysHeld == 1)
            keyTransition = lastKeyUp;
        --keysHeld;
    }
}

} // namespace NORVELL_VEXEL
