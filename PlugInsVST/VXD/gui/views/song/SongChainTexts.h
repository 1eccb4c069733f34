/*
 * Holds the fixed hint texts and the static functions that build the variable ones, with no state,
 * so the class cannot be constructed.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace NORVELL_VEXEL
{
/** The song page's hints and the clipboard's line: "3 copied: [A1][A2][B16]". */
class SongChainTexts
{
public:
    static constexpr const char* firstHint = "Select patterns in the circle and drag&drop them onto bars...";
    static constexpr const char* dragHint = "Drag Selection to new location...";

    // Bank letter and number for entries 0 to 63, an empty string for others.
    static juce::String PatternName (int entry);
    static juce::String ClipboardText (const std::vector<int>& entries);
    // `bar` counts from 0, so bar 0 reads as bar 1.
    static juce::String InsertHint (int bar) { return "Insert selection at  bar " + juce::String (bar + 1); }
    static juce::String PasteHint (int bar, int count);

    SongChainTexts() = delete;
};

} // namespace NORVELL_VEXEL
