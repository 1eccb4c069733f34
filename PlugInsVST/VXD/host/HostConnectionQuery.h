#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class VXDPresetChunkManager;

/** The host stand-in's connections query (kPlugInQueryConnections): a
    track program's connection table as the instance keeps it, the copy its
    engine follows, as text lines. Message thread. */
class HostConnectionQuery
{
public:
    explicit HostConnectionQuery (VXDPresetChunkManager* chunks) noexcept : chunks (chunks) {}

    /** The lines of track 1 to 16's connections; false for another track or without stored programs. */
    bool Answer (int track, juce::String& answer) const;

private:
    VXDPresetChunkManager* chunks;
};

} // namespace NORVELL_VEXEL
