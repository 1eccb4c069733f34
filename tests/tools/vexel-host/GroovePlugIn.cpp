// A test plug-in library: the plug-in itself playing the tests' own kit and
// groove on an instance that starts with the default project (see
// TestGrooveProcessor), for the tests of the engine's sound and timing.

#include "tests/support/TestGrooveProcessor.h"

#include <memory>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto processor = std::make_unique<vexel_test::TestGrooveProcessor>();
    if (! processor->Initialise())
        return nullptr;
    return processor.release();
}
