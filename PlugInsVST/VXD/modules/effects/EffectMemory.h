#pragma once

#include "EffectInputPair.h"
#include "EffectOutputPair.h"

#include "VXD/modules/runtime/DelayLineAccessor.h"
#include "VXD/modules/runtime/EngineFatalError.h"

#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
struct ModuleSlot;

/** What the effect kinds take from the engine's memory pools and engine
    globals: the delay region an instance draws its lines from, scratch floats
    from the block allocator, and the sample rate. An effect whose memory is
    refused returns a failure from its Init; its slot then passes its input
    through, and its process does the same should it still run. */
class EffectMemory
{
public:
    /** The region of the track whose program holds the instance (0 to 15), or
        16 for the return and master effects and for an instance without a record. */
    static int GetRegion (const ModuleSlot& instance) noexcept;

    /** `count` zeroed floats from the engine block allocator; null when there is
        no allocator or no run fits. */
    static float* AllocateFloats (const ModuleSlot& instance, int64_t count) noexcept;
    /** Returns floats taken with AllocateFloats (the same count); null is ignored. */
    static void FreeFloats (const ModuleSlot& instance, float*& memory, int64_t count) noexcept;

    /** Binds a line of the type (short or long) in the instance's region; false
        when there is no delay pool or the pool refused (it then raised its error). */
    static bool BindLine (DelayLineAccessor& line, const ModuleSlot& instance, int lineType, int fillLength) noexcept;

    /** The engine's sample rate, 44,100 while the globals give none. */
    static float GetSampleRate (const ModuleSlot& instance) noexcept;
    /** The engine's tempo in BPM, 120 while the globals give none. */
    static float GetTempo (const ModuleSlot& instance) noexcept;

    /** Copies the input pair to the two outputs that have buffers: the sound of an
        effect without its memory. */
    static void PassThrough (const ModuleSlot& instance, const float* left, const float* right, int frameCount) noexcept;

    /** The outputs of a block of an effect that draws on this memory: empty
        when there is nothing to render, after raising `missing` when an output
        is missing, or after passing the input through when the effect is not
        `ready` (its memory was refused). */
    static EffectOutputPair GetOutputsIfReady (const ModuleSlot& instance, bool ready, FatalErrorCodes missing,
                                               const EffectInputPair& inputs, int frameCount) noexcept;

    /** Binds every one of `lines` as BindLine does, in order; when one is
        refused, releases them all and gives false. */
    static bool BindLines (std::span<DelayLineAccessor> lines, const ModuleSlot& instance, int lineType,
                           int fillLength) noexcept;
    /** Releases every one of `lines` (an unbound one does nothing). */
    static void ReleaseLines (std::span<DelayLineAccessor> lines) noexcept;

    EffectMemory() = delete;
};

} // namespace NORVELL_VEXEL
