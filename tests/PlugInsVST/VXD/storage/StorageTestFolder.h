/*
 * Gives a test folders of its own and points the process at them through VEXEL_DATA_DIR and
 * VEXEL_CONFIG_DIR until the object is destroyed, so it must be built before code that reads those
 * variables.
 */
#pragma once

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>

namespace vexel_test
{
/** A data and configuration folder of the running test's own, set as the
    process's folders while it lives. */
class ScopedTestFolders
{
public:
    ScopedTestFolders()
    {
        folder = juce::File (FreshTestFolder().string());
        folder.getChildFile ("data").createDirectory();
        folder.getChildFile ("config").createDirectory();
        // Read before the setenv calls below overwrite them; a variable that was not set is kept
        // as an empty string.
        savedData = juce::SystemStats::getEnvironmentVariable ("VEXEL_DATA_DIR", {});
        savedConfig = juce::SystemStats::getEnvironmentVariable ("VEXEL_CONFIG_DIR", {});
        setenv ("VEXEL_DATA_DIR", folder.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
        setenv ("VEXEL_CONFIG_DIR", folder.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTestFolders()
    {
        setenv ("VEXEL_DATA_DIR", savedData.toRawUTF8(), 1);
        setenv ("VEXEL_CONFIG_DIR", savedConfig.toRawUTF8(), 1);
    }

    // An empty name gives the folder itself.
    juce::File Get (const juce::String& name) const { return folder.getChildFile (name); }

private:
    juce::File folder;
    juce::String savedData, savedConfig;
};

} // namespace vexel_test
