#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The tags switched on in one filter column: each at most once, kept
    sorted case-sensitively (capitals first), whatever the order of clicks. */
class FilterSelection
{
public:
    /** A tag's button switched on or off. */
    void Set (const juce::String& tag, bool on);
    void Clear() { tags.clear(); }
    bool Contains (const juce::String& tag) const { return tags.contains (tag); }
    const juce::StringArray& GetTags() const noexcept { return tags; }

private:
    juce::StringArray tags;
};

} // namespace NORVELL_VEXEL
