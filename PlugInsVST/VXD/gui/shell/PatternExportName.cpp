/*
 * Builds export file names from a project name and zero-based bank, pattern and track numbers.
 * ForTrack extends the result of ForPattern, which in turn uses CleanPrefix and BankLetter. An
 * empty string passes up this chain as the sign of a number out of range.
 */
#include "PatternExportName.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr const char* emptyName = "Pattern";

bool IsUnsafe (juce::juce_wchar c)
{
    return c < 32 || c == 127 || juce::String ("/\\:*?\"<>|").containsChar (c);
}
} // namespace

juce::String PatternExportName::CleanPrefix (const juce::String& projectName)
{
    // Separators are replaced first, then dots: "a/../b" becomes "a_.._b" and then "a___b".
    juce::String clean;
    for (const juce::juce_wchar c : projectName)
        clean << (IsUnsafe (c) ? juce::juce_wchar ('_') : c);
    // No run of dots may climb out of the folder or vanish into a hidden name.
    while (clean.contains (".."))
        clean = clean.replace ("..", "_");
    // Trimming first exposes a dot that stood behind leading spaces. A lone "." ends up empty and
    // becomes "Pattern".
    clean = clean.trim();
    while (clean.startsWithChar ('.'))
        clean = clean.substring (1);
    return clean.isEmpty() ? juce::String (emptyName) : clean;
}

juce::String PatternExportName::BankLetter (int bank)
{
    return bank >= 0 && bank < bankCount ? juce::String::charToString ((juce::juce_wchar) ('A' + bank)) : juce::String();
}

juce::String PatternExportName::ForPattern (const juce::String& projectName, int bank, int pattern)
{
    if (BankLetter (bank).isEmpty() || pattern < 0 || pattern >= patternCount)
        return {};
    // Bank 0 and pattern 9 of "Kit" give "Kit_A10.mid".
    return CleanPrefix (projectName) + "_" + BankLetter (bank) + juce::String (pattern + 1) + extension;
}

juce::String PatternExportName::ForTrack (const juce::String& projectName, int bank, int pattern, int track)
{
    const juce::String patternName = ForPattern (projectName, bank, pattern);
    if (patternName.isEmpty() || track < 0 || track >= trackCount)
        return {};
    // The extension moves behind the track part: "Kit_A10.mid" with track 0 becomes
    // "Kit_A10_T1.mid".
    return patternName.dropLastCharacters ((int) std::strlen (extension)) + "_T" + juce::String (track + 1) + extension;
}

} // namespace NORVELL_VEXEL
