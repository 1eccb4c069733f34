/*
 * Gives effects their memory, delay lines, sample rate and tempo through the globals their slot
 * points to. Missing globals lead to a null pointer, a false result or a fallback value, so an
 * effect can find itself without memory. GetOutputsIfReady covers that case: told that the effect
 * is not ready, it passes the input through and returns an empty pair.
 */
#include "EffectMemory.h"

#include "EffectModule.h"

#include "VXD/modules/runtime/DelayLineAccessor.h"
#include "VXD/modules/runtime/DelayMemoryPool.h"
#include "VXD/modules/runtime/EngineBlockAllocator.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// The pool's last region, used by instances that belong to no track.
constexpr int globalRegion = DelayMemoryPool::regionCount - 1;
constexpr float fallbackRate = 44100.0f;
constexpr float fallbackTempo = 120.0f;
} // namespace

int EffectMemory::GetRegion (const ModuleSlot& instance) noexcept
{
    // Track rows are 1 to 16; the project's own instances have row 0.
    const int row = instance.record != nullptr ? instance.record->trackRow : 0;
    // Row 1 maps to region 0. A row above the track count shares the global region, as does an
    // instance without a record.
    return row >= 1 && row <= KernelGlobals::trackCount ? row - 1 : globalRegion;
}

float* EffectMemory::AllocateFloats (const ModuleSlot& instance, int64_t count) noexcept
{
    EngineBlockAllocator* allocator = instance.globals != nullptr ? instance.globals->blockAllocator : nullptr;
    static_assert (sizeof (float) == 4, "the allocator counts 32-bit words");
    return allocator != nullptr ? static_cast<float*> (allocator->Allocate (count)) : nullptr;
}

// The count goes on to the allocator, so it should be the one the block was allocated with. The
// caller's pointer is cleared in every case, which makes a second call do nothing.
void EffectMemory::FreeFloats (const ModuleSlot& instance, float*& memory, int64_t count) noexcept
{
    if (memory != nullptr && instance.globals != nullptr && instance.globals->blockAllocator != nullptr)
        instance.globals->blockAllocator->Free (memory, count);
    memory = nullptr;
}

bool EffectMemory::BindLine (DelayLineAccessor& line, const ModuleSlot& instance, int lineType, int fillLength) noexcept
{
    DelayMemoryPool* pool = instance.globals != nullptr ? instance.globals->delayMemory : nullptr;
    // The pool is tested first because Bind takes it by reference.
    return pool != nullptr && line.Bind (lineType, GetRegion (instance), fillLength, *pool);
}

float EffectMemory::GetSampleRate (const ModuleSlot& instance) noexcept
{
    // A rate of zero or below counts as not set, so callers can divide by the result.
    return instance.globals != nullptr && instance.globals->sampleRate > 0.0f ? instance.globals->sampleRate : fallbackRate;
}

float EffectMemory::GetTempo (const ModuleSlot& instance) noexcept
{
    return instance.globals != nullptr && instance.globals->tempo > 0.0f ? instance.globals->tempo : fallbackTempo;
}

void EffectMemory::PassThrough (const ModuleSlot& instance, const float* left, const float* right, int frameCount) noexcept
{
    const float* in[2] = { left, right };
    // A port without an output is skipped, as is one that already writes over its own input.
    // memmove allows the two buffers to overlap; frameCount must not be negative, as the cast
    // would make it huge.
    for (int port = 0; port < 2; ++port)
        if (float* out = EffectModule::GetWritableOutput (instance, port); out != nullptr && out != in[port])
            std::memmove (out, in[port], (size_t) frameCount * sizeof (float));
}

EffectOutputPair EffectMemory::GetOutputsIfReady (const ModuleSlot& instance, bool ready, FatalErrorCodes missing,
                                                 const EffectInputPair& inputs, int frameCount) noexcept
{
    const EffectOutputPair out = EffectModule::GetOutputsOrRaise (instance, missing);
    // Empty means the same to the caller in both cases: there is nothing left to process. Here the
    // outputs are missing; below, the input has already been copied to them.
    if (out.IsEmpty())
        return out;
    if (! ready)
    {
        PassThrough (instance, inputs.left, inputs.right, frameCount);
        return {};
    }
    return out;
}

bool EffectMemory::BindLines (std::span<DelayLineAccessor> lines, const ModuleSlot& instance, int lineType,
                              int fillLength) noexcept
{
    for (DelayLineAccessor& line : lines)
        if (! BindLine (line, instance, lineType, fillLength))
        {
            // All lines or none: one failure releases the whole span, including lines after the
            // failing one that this call never bound.
            ReleaseLines (lines);
            return false;
        }
    return true;
}

void EffectMemory::ReleaseLines (std::span<DelayLineAccessor> lines) noexcept
{
    for (DelayLineAccessor& line : lines)
        line.Release();
}

} // namespace NORVELL_VEXEL
