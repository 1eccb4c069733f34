#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** Takes the notes the kernel's note path plays, for the host's MIDI output.
    The processor's MIDI record manager implements it. Audio thread. */
class SequencerNoteListener
{
public:
    virtual ~SequencerNoteListener() = default;
    /** `timeStamp` is the kernel's sub-block counter when the note was played. */
    virtual void SequencerNote (int status, int data1, int data2, int64_t timeStamp) noexcept = 0;
};

} // namespace NORVELL_VEXEL
