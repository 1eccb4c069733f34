#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** What a typed project name becomes before anything is looked up or
    written: trimmed, then cleaned of the characters a file name may not
    hold (double quotes, hash and at signs, commas, semicolons, colons,
    angle brackets, asterisks, carets, vertical bars, question marks, both
    slashes). A name of dots only ("." or "..") names a folder, not a
    project, and is refused. */
class ProjectNameRules
{
public:
    /** The cleaned name; empty when nothing usable is left. */
    static juce::String Clean (const juce::String& typed);
    /** Whether a cleaned name may name a project. */
    static bool IsUsable (const juce::String& cleaned);

    ProjectNameRules() = delete;
};

} // namespace NORVELL_VEXEL
