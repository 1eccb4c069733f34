#pragma once

#include "EffectInputPair.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

namespace NORVELL_VEXEL
{
/** The MDARoundPanner's state: its outputs, the pan phase and its step, and
    the two values they were made from. */
struct MDARoundPannerState : ModuleSlot
{
    PortBuffer* ports[2] {};
    float phase = 0.0f;
    float step = 0.0f;
    float cachedPan = 0.0f;
    float cachedMotion = 0.0f;
};

/** A panner that can circle (kind 90, "SpPan"): the mono sum placed at an
    angle by a constant-power law; "motion" away from its dead middle
    (0.45 to 0.55) turns the angle either way, faster towards the ends. */
class MDARoundPannerModule
{
public:
    static constexpr int kind = ModuleKinds::mdaRoundPanner;
    static constexpr float deadZoneLow = 0.45f;
    static constexpr float deadZoneHigh = 0.55f;
    /** The phase runs over two turns of the pan circle. */
    static constexpr float phaseSpan = 12.566371f;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    MDARoundPannerModule() = delete;
};

} // namespace NORVELL_VEXEL
