#pragma once

#include "EffectInputPair.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

namespace NORVELL_VEXEL
{
/** The MDALimiter's state: its outputs, the five values its coefficients were
    made from, the coefficients and the gain. */
struct MDALimiterState : ModuleSlot
{
    static constexpr int valueCount = 5;

    PortBuffer* ports[2] {};
    /** threshold, gain, attack, release, knee. */
    float cached[valueCount] {};
    float thresholdLevel = 0.0f;
    float trim = 0.0f;
    float attack = 0.0f;
    float release = 0.0f;
    bool softKnee = false;
    float gain = 1.0f;
};

/** A peak limiter on the summed channels (kind 92, "Limiter"): with "knee"
    above 0.5 the gain follows 1 / (level x threshold + 1), else the gain is
    pulled down by how far the level passes the threshold and recovers
    towards 1 by the release. */
class MDALimiterModule
{
public:
    static constexpr int kind = ModuleKinds::mdaLimiter;
    static constexpr float defaults[MDALimiterState::valueCount] { 0.6f, 0.6f, 0.15f, 0.5f, 0.4f };

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches, takes the defaults and makes their coefficients; the gain starts at 1 (no reduction). */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;
    static void UpdateCoefficients (MDALimiterState& state) noexcept;

    MDALimiterModule() = delete;
};

} // namespace NORVELL_VEXEL
