// The toolkit's factory for the test plug-in library.

#include "tests/support/TestPassThroughProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new vexel_test::TestPassThroughProcessor();
}
