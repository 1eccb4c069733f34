#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>

namespace NORVELL_VEXEL
{
/** Where the audio file of one Sample module instance of a track program lies. */
struct SamplePathEntry
{
    /** The stream server's sample object of the opened file; -1 until it is loaded. */
    int32_t handle = -1;
    juce::String path;
    /** The path is stored relative to the folder of the project's preset file. */
    bool relative = false;
    /** The sample belongs to the library's factory content. */
    bool factory = false;
    /** The file was found when the paths were last read (kept in memory only). */
    bool exists = false;
};

/** Sample module instance (56 to 1079) to its file, in instance order. */
using SamplePathMap = std::map<int, SamplePathEntry>;

} // namespace NORVELL_VEXEL
