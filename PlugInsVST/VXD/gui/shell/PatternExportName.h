#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The names of pattern exports in the export folder: the project's name,
    an underscore, the bank letter and the pattern number, and "_T" with the
    track number for one track ("Kit_C1.mid", "Kit_A10_T1.mid"). A project
    name comes from a file, so it is cleaned to one plain file name: no
    separators, no "..", no control characters. */
class PatternExportName
{
public:
    static constexpr int bankCount = 4;
    static constexpr int patternCount = 16;
    static constexpr int trackCount = 16;
    static constexpr const char* extension = ".mid";

    /** The name as one file name in one folder; "Pattern" when nothing is left of it. */
    static juce::String CleanPrefix (const juce::String& projectName);
    /** "A" to "D"; empty outside the four banks. */
    static juce::String BankLetter (int bank);
    /** The file name of a pattern export; empty for a bank or pattern out of range. */
    static juce::String ForPattern (const juce::String& projectName, int bank, int pattern);
    /** The same for one track; empty for a track out of range too. */
    static juce::String ForTrack (const juce::String& projectName, int bank, int pattern, int track);
};

} // namespace NORVELL_VEXEL
