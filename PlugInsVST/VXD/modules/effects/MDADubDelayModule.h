#pragma once

#include "EffectInputPair.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The state of an MDADubDelay instance: its buffer from the block allocator,
    the write index, the gliding delay, the LFO phase, the tone filter and the
    limiter envelope. */
struct MDADubDelayState : ModuleSlot
{
    PortBuffer* ports[2] {};
    float* buffer = nullptr;
    int32_t writeIndex = 0;
    // Double: the glide's last steps are far below a float's resolution at
    // delays of thousands of samples, and would stall short of the target.
    double delay = 0.0;
    float phase = 0.0f;
    float tone = 0.0f;
    float envelope = 0.0f;
};

/** MDADubDelay (kind 95, "A.Delay"): a mono-fed delay of up to one second
    with a modulated time, tone-shaped feedback and a limiter on what goes
    back in; dry and wet are mixed by the kind itself. */
class MDADubDelayModule
{
public:
    static constexpr int kind = ModuleKinds::mdaDubDelay;
    /** Positions 0 to 768000 and one more word. */
    static constexpr int lastPosition = 768000;
    static constexpr int bufferFloats = lastPosition + 2;

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches and takes the buffer from the block allocator; -1 when it is
        refused (the instance then passes its input through). */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    /** Gives the buffer back. */
    static void Release (ModuleSlot& instance) noexcept;

    MDADubDelayModule() = delete;
};

} // namespace NORVELL_VEXEL
