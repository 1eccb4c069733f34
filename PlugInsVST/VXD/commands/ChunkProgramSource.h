#pragma once

#include "TrackProgramSource.h"

namespace NORVELL_VEXEL
{
class VXDPresetChunkManager;

/** The programs a project send carries: the ones the instance's chunk
    manager holds (what the project's data part brought, or the factory
    kit stored there), with their sample files opened for the engine. Once a
    track's new program is on its way, the samples of the set it replaced are
    released (the track is held, so no voice plays them any more). */
class ChunkProgramSource : public TrackProgramSource
{
public:
    explicit ChunkProgramSource (VXDPresetChunkManager& chunkManager) : chunks (chunkManager) {}

    std::optional<TrackProgramBuilder> GetTrackProgram (int track, float sampleRate) override;

private:
    VXDPresetChunkManager& chunks;
};

} // namespace NORVELL_VEXEL
