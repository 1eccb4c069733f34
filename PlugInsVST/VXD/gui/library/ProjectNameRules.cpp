/*
 * Cleans typed project names and rejects those that cannot name a project.
 */
#include "ProjectNameRules.h"

namespace NORVELL_VEXEL
{
juce::String ProjectNameRules::Clean (const juce::String& typed)
{
    // Trimmed twice, as removing characters can expose spaces: "? Beat" becomes " Beat", then
    // "Beat".
    const juce::String cleaned = juce::File::createLegalFileName (typed.trim()).trim();
    return IsUsable (cleaned) ? cleaned : juce::String();
}

bool ProjectNameRules::IsUsable (const juce::String& cleaned)
{
    return cleaned.isNotEmpty() && ! cleaned.containsOnly (".");
}

} // namespace NORVELL_VEXEL
