/*
 * Turns note-on and note-off events into changes of the program's note list, by the rules of the
 * current play mode. Apply picks the handler; the handlers add, reuse, reorder or remove entries
 * and mark as pending those whose change has yet to be acted on. The meaning of the list order
 * depends on the mode: oldest first for polyphonic and last-note play, ascending by note for
 * lowest and highest. The monophonic modes share StartMonophonicNote and MonophonicNoteOff.
 */
#include "ProgramNoteModes.h"

#include "Program.h"
#include "VoiceWord.h"

namespace NORVELL_VEXEL
{
void ProgramNoteModes::Apply (int mode, int note, int velocity, bool on, int polyphony) noexcept
{
    switch (mode)
    {
        case Program::modePoly:
        case Program::modePolyReuse:   NotePolyphonic (mode, note, velocity, on, polyphony); break;
        case Program::modeMonoLowest:
        case Program::modeMonoHighest: NoteSorted (mode, note, velocity, on); break;
        case Program::modeMonoLast:    NoteLast (note, velocity, on); break;
        case Program::modeTrigger:     NoteTrigger (note, velocity, on); break;
        default:                       break;
    }
}

// Leaves the pending mark to the caller, because NoteSorted also stores notes that are not to
// sound yet. The voice word is cleared, so the entry starts without voices. The hold count stays 0
// here; it is used by the polyphonic modes.
void ProgramNoteModes::SetNoteOn (NoteList::Entry& entry, int note, int velocity) noexcept
{
    entry.SetType (NoteList::typeNoteOn);
    entry.note = (uint8_t) note;
    entry.velocity = (uint8_t) velocity;
    entry.heldNote = (uint8_t) note;
    entry.holdCount = 0;
    entry.voiceWord = 0;
}

void ProgramNoteModes::SetRetrigger (NoteList::Entry& entry) noexcept
{
    // Only voices can be re-triggered: an entry without any (a note-on still
    // waiting for its first, or one whose voices were taken) gets voices anew,
    // or the note would never sound.
    entry.SetType (VoiceWord::GetCount (entry.voiceWord) > 0 ? NoteList::typeRetrigger : NoteList::typeNoteOn);
}

// Counts how many note-ons hold an entry. In modePolyReuse, playing the same note twice gives a
// count of 2: the first note-off lowers it to 1 and changes nothing else, the second brings it to
// 0 and releases the note.
void ProgramNoteModes::NotePolyphonic (int mode, int note, int velocity, bool on, int polyphony) noexcept
{
    if (! on)
    {
        NoteList::Entry* entry = notes.FindHeldNote (note);
        if (entry == nullptr)
            return;
        if (entry->GetType() == NoteList::typeNoteOn && entry->IsPending() && entry->holdCount == 1)
        {
            notes.Remove (*entry);  // it never sounded
            return;
        }
        if (entry->holdCount > 0)
            --entry->holdCount;
        // A note still held by another of its note-ons changes nothing for its
        // voices: marked pending as it stands (a re-trigger), it would sound again.
        if (entry->holdCount > 0)
            return;
        notes.MarkPending (*entry, false);
        entry->SetType (NoteList::typeNoteOff);
        // The key no longer holds the entry, but its note is kept while it releases.
        entry->heldNote = 0;
        return;
    }

    if (mode == Program::modePolyReuse)
    {
        // An entry with the same note is preferred, then the first releasing one, even if the
        // polyphony is not used up. If neither exists, the note is handled as in modePoly.
        NoteList::Entry* entry = notes.FindNote (note);
        if (entry == nullptr)
            entry = notes.FindFirstOfType (NoteList::typeNoteOff);
        if (entry != nullptr)
        {
            // Adds to the holds already there: a releasing entry goes from 0 to 1, a held one from
            // 1 to 2. It stops at 255 so the byte does not wrap to 0.
            if (entry->holdCount < 0xff)
                ++entry->holdCount;
            notes.MoveToLast (*entry);
            SetRetrigger (*entry);
            entry->note = (uint8_t) note;
            entry->velocity = (uint8_t) velocity;
            entry->heldNote = (uint8_t) note;
            notes.MarkPending (*entry, false);
            return;
        }
    }

    NoteList::Entry* entry = nullptr;
    // With all places taken, the first releasing entry gives way, or else the first in the list.
    // Reused entries move to the end, so that is the one left alone longest: at polyphony 4 with
    // four held notes, the fifth takes over the first.
    if (notes.GetCount() >= polyphony)
    {
        entry = notes.FindFirstOfType (NoteList::typeNoteOff);
        if (entry == nullptr)
            entry = notes.First();
        if (entry == nullptr)
            return;  // polyphony 0: nothing can sound
        notes.MoveToLast (*entry);
        SetRetrigger (*entry);
    }
    else
    {
        entry = notes.Append();
        if (entry == nullptr)
            return;
        entry->SetType (NoteList::typeNoteOn);
    }
    entry->note = (uint8_t) note;
    entry->velocity = (uint8_t) velocity;
    entry->heldNote = (uint8_t) note;
    // Set and not raised, since earlier holds of a reused entry belonged to the note it replaces.
    entry->holdCount = 1;
    notes.MarkPending (*entry, true);
}

void ProgramNoteModes::NoteSorted (int mode, int note, int velocity, bool on) noexcept
{
    if (! on)
    {
        MonophonicNoteOff (mode, note);
        return;
    }
    const bool lowest = mode == Program::modeMonoLowest;
    // A full list gives up the note furthest from sounding, which may be the new one. In the
    // lowest mode with 72 as the last note, 74 is dropped, while 60 pushes out 72.
    if (notes.GetCount() == NoteList::capacity)
    {
        if ((lowest && note > notes.Last()->note) || (! lowest && note < notes.First()->note))
            return;
        notes.Remove (lowest ? *notes.Last() : *notes.First());
    }

    if (StartMonophonicNote (note, velocity))
        return;

    NoteList::Entry* entry = notes.InsertSorted (note);
    if (entry == nullptr)
        return;
    SetNoteOn (*entry, note, velocity);
    // A note that is not at the sounding end is stored without being marked. With 60 sounding in
    // the lowest mode, 64 waits in the list until MonophonicNoteOff starts it.
    if (lowest ? notes.IsFirst (*entry) : notes.IsLast (*entry))
    {
        // Only the note that sounds now is played: one that was to sound before this event no longer is.
        NoteList::Entry* previous = lowest ? notes.Next (*entry) : notes.Previous (*entry);
        if (previous != nullptr && previous->GetType() == NoteList::typeNoteOn)
            previous->flags = (uint8_t) (previous->flags & ~NoteList::pendingBit);
        notes.MarkPending (*entry, false);
    }
}

// The newest note sounds and stands last; a full list gives up its oldest note.
void ProgramNoteModes::NoteLast (int note, int velocity, bool on) noexcept
{
    if (! on)
    {
        MonophonicNoteOff (Program::modeMonoLast, note);
        return;
    }
    if (notes.GetCount() == NoteList::capacity)
        notes.Remove (*notes.First());

    if (StartMonophonicNote (note, velocity))
        return;
    if (NoteList::Entry* previous = notes.Last())
        previous->flags = (uint8_t) (previous->flags & ~NoteList::pendingBit);
    if (NoteList::Entry* entry = notes.Append())
    {
        SetNoteOn (*entry, note, velocity);
        notes.MarkPending (*entry, false);
    }
}

// Note-offs have no effect in this mode. The first note creates an entry, and later ones overwrite
// the first entry and mark it pending again.
void ProgramNoteModes::NoteTrigger (int note, int velocity, bool on) noexcept
{
    if (! on)
        return;
    if (notes.GetCount() == 0)
    {
        AppendFirstNote (note, velocity);
        return;
    }
    NoteList::Entry& entry = *notes.First();
    SetNoteOn (entry, note, velocity);
    entry.flags = (uint8_t) (entry.flags | NoteList::pendingBit);
}

void ProgramNoteModes::AppendFirstNote (int note, int velocity) noexcept
{
    if (NoteList::Entry* entry = notes.Append())
    {
        SetNoteOn (*entry, note, velocity);
        notes.MarkPending (*entry, true);
    }
}

// Handles the two cases in which no held note competes: an empty list, or a single entry that is
// releasing. On false the list is unchanged and the caller has to place the note itself.
bool ProgramNoteModes::StartMonophonicNote (int note, int velocity) noexcept
{
    if (notes.GetCount() == 0)
    {
        AppendFirstNote (note, velocity);
        return true;
    }
    if (notes.GetCount() == 1 && notes.First()->GetType() == NoteList::typeNoteOff)
    {
        // The one note left is releasing: the new note takes its entry.
        NoteList::Entry& entry = *notes.First();
        SetNoteOn (entry, note, velocity);
        notes.MarkPending (entry, false);
        return true;
    }
    return false;
}

// A note that is not in the list, for example one pushed out when it was full, or one already
// releasing, is ignored. The last note left stays in the list as a note-off so it can release,
// unless it is still fresh, in which case it is removed at once.
void ProgramNoteModes::MonophonicNoteOff (int mode, int note) noexcept
{
    NoteList::Entry* entry = notes.FindNote (note);
    if (entry == nullptr || entry->GetType() == NoteList::typeNoteOff)
        return;
    if (notes.GetCount() == 1)
    {
        if (entry->IsFresh())
        {
            notes.Remove (*entry);
        }
        else
        {
            entry->SetType (NoteList::typeNoteOff);
            entry->heldNote = 0;
            notes.MarkPending (*entry, false);
        }
        return;
    }
    // The lowest mode sounds the first entry, the highest and last-note modes the last. With 60,
    // 64 and 67 played in that order in modeMonoLast, letting go of 60 just removes it, while
    // letting go of 67 starts 64.
    const bool sounding = mode == Program::modeMonoLowest ? notes.IsFirst (*entry) : notes.IsLast (*entry);
    notes.Remove (*entry);
    if (! sounding)
        return;
    NoteList::Entry* next = mode == Program::modeMonoLowest ? notes.First() : notes.Last();
    if (next != nullptr)
    {
        // Set to note-on whatever its state was, so the note that takes over is started as a new
        // one.
        next->SetType (NoteList::typeNoteOn);
        notes.MarkPending (*next, false);
    }
}

} // namespace NORVELL_VEXEL
