#pragma once

#include <juce_core/juce_core.h>

namespace vexel_tools
{
/** The project a fresh library starts with: the library's list of
    preferred presets (the file the preset manager reads its first entry
    from) holding one id, so an instance that finds no project of its own
    to restore plays that factory project. The installer lays it into a
    library that lacks one, like every file of the factory library. */
class FactoryStartProject
{
public:
    /** The list's file in a library folder: that of the plug-in's preset manager. */
    static juce::File FileIn (const juce::File& libraryFolder);
    /** Writes the list into `libraryFolder`; false when it cannot be written. */
    static bool Write (const juce::File& libraryFolder, const juce::String& projectId);

    FactoryStartProject() = delete;
};

} // namespace vexel_tools
