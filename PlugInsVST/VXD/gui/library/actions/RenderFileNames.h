#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The WAV files the library screen renders patterns and banks into:
    "<project>_<bank letter><pattern number>.wav" and
    "<project>_<bank letter>_1to16.wav" in the export folder. The project's
    name comes from a file: it is cleaned to one plain file name, so the
    file always lies directly in the export folder, and an existing file is
    never overwritten (a free name is taken, numbers appended). */
class RenderFileNames
{
public:
    static constexpr const char* extension = ".wav";

    /** The pattern's render file; an invalid file for a bank or pattern out of range. */
    static juce::File ForPattern (const juce::File& exportFolder, const juce::String& projectName, int bank, int pattern);
    /** The whole bank's render file; an invalid file for a bank out of range. */
    static juce::File ForBank (const juce::File& exportFolder, const juce::String& projectName, int bank);
    /** The suggested name for a pattern exported as audio (it may exist: the chooser asks before overwriting). */
    static juce::File DefaultPatternExport (const juce::File& exportFolder, const juce::String& projectName, int bank, int pattern);
    /** A chosen export path with ".wav" appended unless it already ends so. */
    static juce::File WithWavExtension (const juce::File& chosen);

    RenderFileNames() = delete;
};

} // namespace NORVELL_VEXEL
