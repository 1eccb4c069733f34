#pragma once

#include "EffectInputPair.h"
#include "EqBand.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

namespace NORVELL_VEXEL
{
/** The state of a ParamEQ instance: low shelf, two peaks, high shelf. */
struct ParamEQState : ModuleSlot
{
    static constexpr int bandCount = 4;

    PortBuffer* ports[2] {};
    EqBand bands[bandCount];
};

/** ParamEQ (kind 34, "Param EQ"): four switchable bands; a band switched off
    leaves the signal as it is and keeps its state. */
class ParamEQModule
{
public:
    static constexpr int kind = ModuleKinds::paramEq;
    static constexpr FatalErrorCodes noOutputs { 52, 14 };

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    ParamEQModule() = delete;
};

} // namespace NORVELL_VEXEL
