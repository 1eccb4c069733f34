#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The deliverable's version, build number and revision as the about box
    and the controller panel show them. */
juce::String GetVersionString();
juce::String GetBuildNumberString();
juce::String GetRevisionString();
/** The day the deliverable was built ("Mmm dd yyyy") and the time ("hh:mm:ss"). */
juce::String GetBuildDateString();
juce::String GetBuildTimeString();

} // namespace NORVELL_VEXEL
