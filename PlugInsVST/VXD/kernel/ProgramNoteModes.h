#pragma once

#include "NoteList.h"

namespace NORVELL_VEXEL
{
/** What a note does to a program's note list in each voice mode: the
    polyphonic modes (with or without re-using a sounding note's entry), the
    monophonic ones that sound the lowest, the highest or the last held note,
    and the trigger mode. The entries it marks pending are the voice starts,
    re-triggers and releases the kernel's note pass plays. */
class ProgramNoteModes
{
public:
    explicit ProgramNoteModes (NoteList& list) noexcept : notes (list) {}

    /** A note on (`on`) or off in voice mode `mode`, under `polyphony` entries at most. */
    void Apply (int mode, int note, int velocity, bool on, int polyphony) noexcept;

private:
    void NotePolyphonic (int mode, int note, int velocity, bool on, int polyphony) noexcept;
    void NoteSorted (int mode, int note, int velocity, bool on) noexcept;
    void NoteLast (int note, int velocity, bool on) noexcept;
    void NoteTrigger (int note, int velocity, bool on) noexcept;
    void MonophonicNoteOff (int mode, int note) noexcept;
    /** The note as the list's only entry, pending as a fresh start. */
    void AppendFirstNote (int note, int velocity) noexcept;
    /** A monophonic note on an empty list, or on a list whose one note is
        releasing, started; false when the list holds sounding notes. */
    bool StartMonophonicNote (int note, int velocity) noexcept;
    static void SetNoteOn (NoteList::Entry& entry, int note, int velocity) noexcept;
    /** A re-used entry of modes 0 and 1 re-triggers its voices. */
    static void SetRetrigger (NoteList::Entry& entry) noexcept;

    NoteList& notes;
};

} // namespace NORVELL_VEXEL
