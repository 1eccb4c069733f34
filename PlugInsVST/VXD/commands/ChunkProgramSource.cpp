#include "ChunkProgramSource.h"

#include "StoredTrackProgram.h"

#include "VXD/storage/VXDPresetChunkManager.h"

namespace NORVELL_VEXEL
{
std::optional<TrackProgramBuilder> ChunkProgramSource::GetTrackProgram (int track, float)
{
    VXDProgramPreset* program = chunks.GetTrackProgram (track);
    if (program == nullptr)
        return std::nullopt;
    // Samples that cannot be opened stay silent; the program plays what was opened.
    chunks.GetSamples().LoadTrackSamples (track);
    TrackProgramBuilder builder = StoredTrackProgram::ToBuilder (*program, track);
    chunks.GetSamples().ReleaseTrackSamples (track);
    return builder;
}

} // namespace NORVELL_VEXEL
