#pragma once

#include "EffectInputPair.h"
#include "Reverb2Line.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

namespace NORVELL_VEXEL
{
/** The state of a Reverb2 instance: the twelve diffusion lines (four input
    diffusers, then the left and the right half of the tank), the four combs,
    the pre-delay and the filter states. */
struct Reverb2State : ModuleSlot
{
    static constexpr int diffusionCount = 12;
    static constexpr int combCount = 4;

    PortBuffer* ports[2] {};
    float smoothedGain = 0.0f;
    Reverb2Line diffusion[diffusionCount];
    Reverb2Line combs[combCount];
    Reverb2Line preDelay;
    float bandLimit = 0.0f;
    float leftDamping = 0.0f;
    float rightDamping = 0.0f;
    float damping = 0.0f;
    float bandwidth = 0.0f;
    float decay = 0.0f;
    /** False while the lines have no memory: the instance then passes its input through. */
    bool ready = false;
};

/** Reverb2 (kind 10, "Reverb"): a figure-of-eight plate tank behind four
    combs and four input diffusers, with fixed line lengths in samples at every
    rate and a pre-delay of up to 131072 samples. */
class Reverb2Module
{
public:
    static constexpr int kind = ModuleKinds::reverb2;
    static constexpr FatalErrorCodes noOutputs { 27, 14 };
    /** The longest pre-delay; its memory is taken whole at Init. */
    static constexpr int maxPreDelay = 131072;

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches the instance and takes every line's memory from the block
        allocator; when any is refused none is kept and the result is -1. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** One block, eight groups of four samples, wet only. */
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    /** Gives every line's memory back. */
    static void Release (ModuleSlot& instance) noexcept;

    Reverb2Module() = delete;
};

} // namespace NORVELL_VEXEL
