// The toolkit's factory of the plug-in's processor, in a source of its own:
// a library that wraps the processor in one of its own (a test plug-in) then
// links the processor without this factory.

#include "VXDAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return NORVELL_VEXEL::VXDAudioProcessor::Create (false);
}
