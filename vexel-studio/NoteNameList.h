#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_STUDIO
{
/** The "Message Number" texts of notes: "0 - C-2" to "127 - G8", the
    number, a dash and the note with its octave (number / 12 - 2). Entry 62
    reads "62- D3", as the controller's own list has it. */
class NoteNameList
{
public:
    static void Fill (juce::StringArray& list);

    NoteNameList() = delete;
};

} // namespace NORVELL_STUDIO
