#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A sample preview the browser plays through the engine: the engine mixes
    its next 32 frames into the main outputs in every block while it plays.
    The browser's audio source implements it; the engine reaches it on the
    audio thread between taking it and letting it go, and the in-use mark it
    sets is the only hand-shake: the browser frees the source only once the
    engine has cleared it. */
class PreviewSource
{
public:
    virtual ~PreviewSource() = default;

    virtual bool IsPlaying() const noexcept = 0;
    virtual int64_t GetTotalLength() const noexcept = 0;
    virtual int64_t GetNextReadPosition() const noexcept = 0;
    virtual void SetNextReadPosition (int64_t position) noexcept = 0;
    /** The next `frames` frames of the preview, as one channel. */
    virtual void ReadNextBlock (float* mono, int frames) noexcept = 0;
    virtual void SetInUse (bool inUse) noexcept = 0;
};

} // namespace NORVELL_VEXEL
