#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_STUDIO
{
/** The about box's heading: "<program> 1.7\nBuild 187 (rev: <revision>) <bits> bit\nBuild date: <date> <time>\n".
    The version and build texts are the product's, not the program's own
    version. */
class AboutText
{
public:
    static constexpr const char* productVersion = "1.7";
    static constexpr const char* buildNumber = "187";

    static juce::String Make (const juce::String& programName, const juce::String& revision, const juce::String& buildDate,
                              const juce::String& buildTime);

    /** The seven-character revision the build was made from ("0000000" when unknown). */
    static juce::String GetRevision();

    AboutText() = delete;
};

} // namespace NORVELL_STUDIO
