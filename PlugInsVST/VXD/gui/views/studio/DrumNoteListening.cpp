/*
 * Keeps one note registration in step with a drum number: the constructor adds it, SetDrum moves
 * it and the destructor removes it. With listening off, or without an editor or MIDI manager,
 * these steps are skipped, though SetDrum still stores the number.
 */
#include "DrumNoteListening.h"

#include "controller/NorvellMidiManager.h"

#include "VXD/gui/shell/NJGuiInterface.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
DrumNoteListening::DrumNoteListening (NJGuiInterface* editor, int drumIndex, bool listen)
    : gui (editor), drum (drumIndex), listening (listen)
{
    if (listening && gui != nullptr)
        if (NorvellMidiManager* midi = gui->GetMidiManager())
            midi->AddNoteListener (this, firstNote + drum);
}

DrumNoteListening::~DrumNoteListening()
{
    if (listening && gui != nullptr)
        if (NorvellMidiManager* midi = gui->GetMidiManager())
            midi->RemoveNoteListener (this, firstNote + drum);
}

void DrumNoteListening::SetDrum (int newDrum)
{
    if (listening && gui != nullptr && newDrum != drum)
        if (NorvellMidiManager* midi = gui->GetMidiManager())
        {
            // The removal needs the old drum, so the member changes last: going from 3 to 5 drops
            // note 63 and adds 65.
            midi->RemoveNoteListener (this, firstNote + drum);
            midi->AddNoteListener (this, firstNote + newDrum);
        }
    drum = newDrum;
}

void DrumNoteListening::HandleNote (int note, bool on)
{
    // Compared as bytes, as the note numbers travel.
    if (listening && (uint8_t) (note - firstNote) == (uint8_t) drum)
        NoteChanged (on);
}

} // namespace NORVELL_VEXEL
