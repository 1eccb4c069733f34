/*
 * Builds WAV paths from a project name and zero-based bank and pattern indices. ForPattern and
 * ForBank check the range, form a stem and let Free find a name not yet on disk, while
 * DefaultPatternExport returns the plain name. No file is created here, so a free name is not
 * reserved for the caller.
 */
#include "RenderFileNames.h"

#include "VXD/gui/shell/PatternExportName.h"

namespace NORVELL_VEXEL
{
namespace
{
bool InRange (int value, int count) noexcept
{
    return value >= 0 && value < count;
}

/** A name that is free in the folder; the stem is a clean file name already. */
juce::File Free (const juce::File& folder, const juce::String& stem)
{
    const juce::File wanted = folder.getChildFile (stem + RenderFileNames::extension);
    if (! wanted.exists())
        return wanted;
    // The false asks JUCE for numbers without brackets. After a stem that ends in a digit JUCE
    // puts an underscore first, so a taken Song_B3.wav leads to Song_B3_2.wav and not to
    // Song_B32.wav.
    return folder.getNonexistentChildFile (stem, RenderFileNames::extension, false);
}

juce::String PatternStem (const juce::String& projectName, int bank, int pattern)
{
    // Names count patterns from 1: pattern 0 ends in 1 and pattern 15 in 16.
    return PatternExportName::CleanPrefix (projectName) + "_" + PatternExportName::BankLetter (bank) + juce::String (pattern + 1);
}
} // namespace

juce::File RenderFileNames::ForPattern (const juce::File& exportFolder, const juce::String& projectName, int bank, int pattern)
{
    if (! InRange (bank, PatternExportName::bankCount) || ! InRange (pattern, PatternExportName::patternCount))
        return {};
    return Free (exportFolder, PatternStem (projectName, bank, pattern));
}

juce::File RenderFileNames::ForBank (const juce::File& exportFolder, const juce::String& projectName, int bank)
{
    if (! InRange (bank, PatternExportName::bankCount))
        return {};
    return Free (exportFolder, PatternExportName::CleanPrefix (projectName) + "_" + PatternExportName::BankLetter (bank) + "_1to16");
}

juce::File RenderFileNames::DefaultPatternExport (const juce::File& exportFolder, const juce::String& projectName, int bank, int pattern)
{
    if (! InRange (bank, PatternExportName::bankCount) || ! InRange (pattern, PatternExportName::patternCount))
        return {};
    return exportFolder.getChildFile (PatternStem (projectName, bank, pattern) + extension);
}

juce::File RenderFileNames::WithWavExtension (const juce::File& chosen)
{
    const juce::String path = chosen.getFullPathName();
    // The extension is appended, not swapped: take.aif becomes take.aif.wav.
    return path.endsWith (extension) ? chosen : juce::File (path + extension);
}

} // namespace NORVELL_VEXEL
