#pragma once

#include "VXD/modules/runtime/EngineBlock.h"
#include <cstdint>

namespace NORVELL_VEXEL
{
class PreviewSource;

/** The engine's side of the browser's sample preview: takes a source when
    the browser hands it over while it plays, lets go of it when it is handed
    over stopped, and mixes its frames into the main pair. Audio thread. */
class VXDPreviewPlayer
{
public:
    static constexpr int blockFrames = EngineBlock::frames;

    /** Extended sub-command 15: a playing source is taken, marked in use and
        rewound (the one before it let go); a stopped one is let go and
        forgotten. A handle that names nothing changes nothing. */
    void Take (uint32_t handle) noexcept;

    /** Adds the source's next 32 frames to both channels while it plays and has frames left. */
    void Mix (float* left, float* right) noexcept;

    PreviewSource* GetSource() const noexcept { return source; }

private:
    PreviewSource* source = nullptr;
    float buffer[blockFrames] {};
};

} // namespace NORVELL_VEXEL
