#pragma once

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/ModuleKind.h"
#include "EffectInputPair.h"

#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{

/** The state of a Bypass instance: its two output ports. */
struct BypassState : ModuleSlot
{
    PortBuffer* ports[2] {};
};

/** The empty effect (kind 22, shown as "-"): the kind of an effect slot that
    holds no effect, and a plain pass-through in a program's graph. */
class BypassModule
{
public:
    static constexpr int kind = ModuleKinds::bypass;
    /** Raised when the effect process finds an output port missing. */
    static constexpr FatalErrorCodes noOutputs { 48, 14 };

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Each output is its input times its level, sample by sample (an exact copy at level 1). */
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    /** Copies the first source of each connected input to the output of the same
        number; an unconnected input leaves its output as it is. */
    static void ProcessVoice (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                              PortBuffer* const* sources, const uint8_t* inputCounts) noexcept;

    BypassModule() = delete;
};

} // namespace NORVELL_VEXEL
