#include "AboutText.h"

#ifndef VEXEL_REVISION
#define VEXEL_REVISION "0000000"
#endif

namespace NORVELL_STUDIO
{
juce::String AboutText::Make (const juce::String& programName, const juce::String& revision, const juce::String& buildDate,
                              const juce::String& buildTime)
{
    // The word size is what this build is, which the heading tells the user.
    const int bits = (int) sizeof (void*) * 8;
    return programName + " " + productVersion + "\nBuild " + buildNumber + " (rev: " + revision + ")" + " " + juce::String (bits)
           + " bit" + "\nBuild date: " + buildDate + " " + buildTime + "\n";
}

juce::String AboutText::GetRevision()
{
    const juce::String revision (VEXEL_REVISION);
    return revision.length() == 7 && revision.containsOnly ("0123456789abcdef") ? revision : juce::String ("0000000");
}

} // namespace NORVELL_STUDIO
