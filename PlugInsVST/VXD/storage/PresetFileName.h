#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** Project names, ids and stored file names come from files and users; they
    become folder and file names in the library only as one plain path
    component, so nothing a file holds can reach outside the folder it
    belongs in. */
class PresetFileName
{
public:
    /** Longest component made, in UTF-8 bytes, leaving room for an extension
        within the file system's 255. */
    static constexpr int maxBytes = 200;
    static constexpr const char* emptyNameStandIn = "Untitled";

    /** `text` as one path component: separators of either kind and control
        characters become "_", a name of dots only has its dots replaced,
        an empty name becomes "Untitled", and a long one is cut to maxBytes. */
    static juce::String Plain (const juce::String& text);

    /** True when `text` is already a plain component (Plain would keep it). */
    static bool IsPlain (const juce::String& text);

    /** True when `file` lies strictly inside `folder` (any depth). */
    static bool IsInside (const juce::File& file, const juce::File& folder);

    PresetFileName() = delete;
};

} // namespace NORVELL_VEXEL
