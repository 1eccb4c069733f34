#pragma once

#include "VXD/host/VXDAudioProcessor.h"

namespace vexel_test
{
/** The plug-in's processor playing a project of the tests' own: an instance
    that starts with the default project (its library names no preferred
    project) gets the drum kit of DrumVoiceRecipes on its sixteen tracks, the
    kit's choke groups and return levels, and the TestDemoGroove in its first
    pattern, so that the tests of the engine's sound and timing hear a groove
    that stays the same whatever the factory library holds. An instance that
    starts with another project keeps it. */
class TestGrooveProcessor : public NORVELL_VEXEL::VXDAudioProcessor
{
public:
    bool Initialise() override;

    /** Writes an empty list of preferred projects into `libraryFolder`, so an
        instance on it starts with the default project (the plug-in installs
        its factory library beside it but keeps a list that is there). */
    static bool StartWithTheDefaultProject (const juce::File& libraryFolder);
};

} // namespace vexel_test
