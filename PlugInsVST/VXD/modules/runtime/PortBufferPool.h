#pragma once

#include "PortBuffer.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class EngineFatalError;

/** The port buffers of one kernel: 320 audio buffers and 160 control buffers,
    each kind on its own last-in first-out free list. */
class PortBufferPool
{
public:
    static constexpr int audioBufferCount = 320;
    static constexpr int controlBufferCount = 160;

    PortBufferPool() noexcept;
    PortBufferPool (const PortBufferPool&) = delete;
    PortBufferPool& operator= (const PortBufferPool&) = delete;

    /** Where a corrupt free list is reported (42, 54). */
    void SetFatalErrors (EngineFatalError* errors) noexcept { fatalErrors = errors; }

    /** Chains every buffer of each kind in index order and marks all free. */
    void Reset() noexcept;

    /** The head of the audio (true) or control (false) free list, reinitialised
        (no references, base 0.5, zeros); null when that list is empty. */
    PortBuffer* Allocate (bool audio) noexcept;

    /** Puts the buffer back on the list of its kind. Null, the shared silent
        buffers, buffers of another pool and buffers already free are ignored, so
        a double release cannot corrupt the list. The caller releases a buffer
        only when no connection reads it any more. */
    void Release (PortBuffer* buffer) noexcept;

    int GetFreeCount (bool audio) const noexcept { return audio ? audioFree : controlFree; }
    bool Owns (const PortBuffer* buffer) const noexcept;

private:
    PortBuffer audio[audioBufferCount];
    PortBuffer control[controlBufferCount];
    int audioFree = 0;
    int controlFree = 0;
    int16_t audioHead = -1;
    int16_t controlHead = -1;
    EngineFatalError* fatalErrors = nullptr;
};

} // namespace NORVELL_VEXEL
