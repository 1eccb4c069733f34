/*
 * Formats entry numbers and zero-based bars as the one-based names and ranges the user reads.
 */
#include "SongChainTexts.h"

namespace NORVELL_VEXEL
{
juce::String SongChainTexts::PatternName (int entry)
{
    if (entry < 0 || entry >= 64)
        return {};
    // Entry 31 gives 'A' + 1 and 15 + 1, so "B16".
    return juce::String::charToString ((juce::juce_wchar) ('A' + entry / 16)) + juce::String (entry % 16 + 1);
}

juce::String SongChainTexts::ClipboardText (const std::vector<int>& entries)
{
    if (entries.empty())
        return {};
    juce::String text = juce::String ((int) entries.size()) + " copied: ";
    // An entry outside 0 to 63 has an empty name and shows as "[]".
    for (const int entry : entries)
        text << "[" << PatternName (entry) << "]";
    return text;
}

juce::String SongChainTexts::PasteHint (int bar, int count)
{
    if (count <= 1)
        return "Paste selection on bar " + juce::String (bar + 1);
    // Bar 4 with count 3 reads "[5-7]"; the end is inclusive.
    return "Paste selection on bars [" + juce::String (bar + 1) + "-" + juce::String (bar + count) + "]";
}

} // namespace NORVELL_VEXEL
