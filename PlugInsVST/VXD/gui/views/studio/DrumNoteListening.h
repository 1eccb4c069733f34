#pragma once

#include "controller/NorvellMidiManagerListener.h"

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The registration of a drum picture for its drum's MIDI note (60 + drum)
    with the editor's MIDI manager, moved with the drum and removed on
    destruction; the owner hears the note through `NoteChanged`. Message
    thread only. */
class DrumNoteListening : public NorvellMidiManagerListener
{
public:
    static constexpr int firstNote = 60;

    DrumNoteListening (NJGuiInterface* gui, int drum, bool listening);
    ~DrumNoteListening() override;
    DrumNoteListening (const DrumNoteListening&) = delete;
    DrumNoteListening& operator= (const DrumNoteListening&) = delete;

    void SetDrum (int drum);
    int GetDrum() const noexcept { return drum; }
    bool IsListening() const noexcept { return listening; }

    /** The drum's note went down (velocity not 0) or up. */
    virtual void NoteChanged (bool down) = 0;

    void HandleNote (int note, bool on) override;

private:
    NJGuiInterface* gui;
    int drum;
    bool listening;
};

} // namespace NORVELL_VEXEL
