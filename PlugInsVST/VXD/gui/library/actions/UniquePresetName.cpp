/*
 * Tries names against isTaken one by one and returns the first free one without registering it, so
 * a second call before the name is stored can return the same name.
 */
#include "UniquePresetName.h"

namespace NORVELL_VEXEL
{
juce::String UniquePresetName::Make (const juce::String& name, const std::function<bool (const juce::String&)>& isTaken)
{
    const bool fresh = name.isEmpty();
    const juce::String base = fresh ? juce::String (newProjectName) : name;
    if (! fresh && ! isTaken (base))
        return base;
    juce::String candidate;
    for (int n = 1; n <= maxTries; ++n)
    {
        candidate = base + "_" + juce::String (n);
        if (! isTaken (candidate))
            break;
    }
    return candidate;
}

} // namespace NORVELL_VEXEL
