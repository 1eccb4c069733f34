#pragma once

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{

/** The state of a ProgInputs instance: its four modulation outputs (port 1 is
    the voice's pressure), six held input values and two counters. */
struct ProgInputsState : ModuleSlot
{
    static constexpr int heldValueCount = 6;

    PortBuffer* ports[4] {};
    float heldValues[heldValueCount] {};
    int32_t counters[2] {};
};

/** The program's inputs (kind 47, instance 48 of each track program). */
class ProgInputsModule
{
public:
    static constexpr int kind = ModuleKinds::progInputs;
    /** The value that means "no signal". */
    static constexpr float noSignal = -0.5f;

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches the instance; sets the current and target pressure of every
        registered voice, the first value of each output it may write and its
        held values to "no signal", and clears its counters. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    ProgInputsModule() = delete;
};

} // namespace NORVELL_VEXEL
