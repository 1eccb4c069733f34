#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** What a file dropped on a step row is: a REX loop by its extension
    (".rex", ".rx2", ".rcy", in any case), a MIDI file by its content (a
    regular file that starts with a standard MIDI file's header chunk), or
    neither, which the row refuses: only the first file counts. */
class PatternFileDrop
{
public:
    enum class Kind
    {
        none,
        midi,
        rex,
        refused
    };

    static Kind Classify (const juce::StringArray& files);
    static bool IsRexName (const juce::String& path);
    static bool IsMidiFile (const juce::String& path);

    PatternFileDrop() = delete;
};

} // namespace NORVELL_VEXEL
