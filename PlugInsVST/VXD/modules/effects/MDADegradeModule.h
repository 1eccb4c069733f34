#pragma once

#include "EffectInputPair.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The MDADegrade's state: its outputs, the six values its coefficients were
    made from, the coefficients, the sample-and-hold and the eight filter stages. */
struct MDADegradeState : ModuleSlot
{
    static constexpr int valueCount = 6;
    static constexpr int stageCount = 8;

    PortBuffer* ports[2] {};
    /** clipping, bit reducer, resampler, tone, harm disto, gain. */
    float cached[valueCount] {};
    // Coefficients.
    float accumulate = 0.0f;
    int32_t holdLength = 1;
    float clipLevel = 0.0f;
    float filterOut = 0.0f;
    float filterIn = 0.0f;
    float holdScale = 0.0f;
    float quantum = 0.0f;
    float outputGain = 0.0f;
    float positiveExponent = 1.0f;
    float negativeExponent = 1.0f;
    // Running state.
    int32_t holdCounter = 1;
    int32_t savedHoldCounter = 1;
    int32_t blockCounter = 0;
    float accumulator = 0.0f;
    float held = 0.0f;
    float stages[stageCount] {};
};

/** Lo-fi (kind 88, "Destroy"): the mono sum held for a number of samples
    (or averaged over them), quantised, bent by a power law and clipped, then
    smoothed by eight one-pole stages; both outputs carry the result. */
class MDADegradeModule
{
public:
    static constexpr int kind = ModuleKinds::mdaDegrade;
    /** The values the cached copies start from. */
    static constexpr float defaults[MDADegradeState::valueCount] { 0.8f, 0.5f, 0.65f, 0.9f, 0.58f, 0.5f };

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches, takes the defaults as the cached values and makes their coefficients. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;
    /** The coefficients of the cached values; restarts the hold. */
    static void UpdateCoefficients (MDADegradeState& state, float rate) noexcept;

    MDADegradeModule() = delete;
};

} // namespace NORVELL_VEXEL
