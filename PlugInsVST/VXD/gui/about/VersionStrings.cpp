/*
 * Returns fixed version literals; the date and time are those of this source file's own last
 * compilation.
 */
#include "VersionStrings.h"

namespace NORVELL_VEXEL
{
juce::String GetVersionString() { return "1.7.1"; }
juce::String GetBuildNumberString() { return "187"; }
juce::String GetRevisionString() { return "7d9a7a7"; }
juce::String GetBuildDateString() { return __DATE__; }
juce::String GetBuildTimeString() { return __TIME__; }

} // namespace NORVELL_VEXEL
