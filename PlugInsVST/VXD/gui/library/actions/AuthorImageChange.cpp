#include "AuthorImageChange.h"

namespace NORVELL_VEXEL
{
juce::String AuthorImageChange::CopyIntoProject (const juce::File& chosen, const juce::File& projectFolder)
{
    if (chosen == juce::File() || ! chosen.existsAsFile() || ! projectFolder.isDirectory())
        return {};
    {
        juce::FileInputStream readable (chosen);
        if (! readable.openedOk())
            return {};
    }
    const juce::String name = chosen.getFileName();
    const juce::File target = projectFolder.getChildFile (name);
    if (target == chosen)
        return name;
    // A copy beside the target renamed over it: a failed copy leaves the project's own picture whole.
    const juce::File partial = target.getSiblingFile (name + ".partial");
    if (! chosen.copyFileTo (partial) || ! partial.moveFileTo (target))
    {
        partial.deleteFile();
        return {};
    }
    return name;
}

} // namespace NORVELL_VEXEL
