/*
 * Looks up the stored program of the context's track, or null without a chunk manager.
 */
#include "ModuleEditContext.h"

#include "VXD/storage/VXDPresetChunkManager.h"

namespace NORVELL_VEXEL
{
VXDProgramPreset* ModuleEditContext::GetProgram() const noexcept
{
    return chunks != nullptr ? chunks->GetTrackProgram (track) : nullptr;
}

} // namespace NORVELL_VEXEL
