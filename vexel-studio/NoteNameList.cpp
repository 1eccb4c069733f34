/*
 * Rebuilds the list of the 128 MIDI note texts from scratch.
 */
#include "NoteNameList.h"

namespace NORVELL_STUDIO
{
void NoteNameList::Fill (juce::StringArray& list)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    list.clear();
    for (int n = 0; n < 128; ++n)
    {
        const juce::String separator = n == 62 ? "- " : " - ";
        // Number 60 gives 60 % 12 = 0 and 60 / 12 - 2 = 3, so "60 - C3".
        list.add (juce::String (n) + separator + names[n % 12] + juce::String (n / 12 - 2));
    }
}

} // namespace NORVELL_STUDIO
