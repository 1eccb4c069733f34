#pragma once

namespace NORVELL_VEXEL
{
/** The engine renders in blocks of 32 frames: the host's calls are cut into
    them, and every module, buffer and stage works a block at a time. */
struct EngineBlock
{
    static constexpr int frames = 32;
};

} // namespace NORVELL_VEXEL
