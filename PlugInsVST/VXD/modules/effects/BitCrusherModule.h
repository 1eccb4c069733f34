#pragma once

#include "EffectInputPair.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The BitCrusher's state: its two outputs and the sample-and-hold, which
    ramps from one held pair to the next. */
struct BitCrusherState : ModuleSlot
{
    PortBuffer* ports[2] {};
    int32_t holdCounter = 0;
    float previous[2] {};
    float held[2] {};
    float running[2] {};
    float slopes[2] {};
};

/** Lower rate and fewer levels (kind 23, "Crush"): each channel is held for
    8 x "downsample" + 1 samples, ramping linearly to the next held value one
    hold late, then blended with a soft-clipped copy and quantised to
    2^"bitdepth" + 8 levels. */
class BitCrusherModule
{
public:
    static constexpr int kind = ModuleKinds::bitCrusher;
    static constexpr int maxHold = 9;
    static constexpr int maxBits = 16;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    /** Samples between two held values: int ((1 - (1 - 0.1 hold)) x 80 + 1) in single precision. */
    static int HoldLength (int hold) noexcept;
    /** One sample quantised at `bits` (1 to 16). */
    static float Reduce (float y, int bits) noexcept;

    BitCrusherModule() = delete;
};

} // namespace NORVELL_VEXEL
