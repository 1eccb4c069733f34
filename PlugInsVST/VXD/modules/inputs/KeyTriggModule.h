#pragma once

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{

/** The state of a KeyTrigg instance: its trigger output and the first value of
    its record, taken at Init. */
struct KeyTriggState : ModuleSlot
{
    PortBuffer* ports[1] {};
    uint32_t firstValue = 0;
};

/** The key trigger source of a program (kind 1): a trigger output the voice
    start drives; its own voice path does nothing. */
class KeyTriggModule
{
public:
    static constexpr int kind = ModuleKinds::keyTrigg;

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches the instance and keeps the first word of its DSP values. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** Lowers the trigger: the first value of output 0 becomes 0 (a shared silent buffer is left alone). */
    static void Release (ModuleSlot& instance) noexcept;

    KeyTriggModule() = delete;
};

} // namespace NORVELL_VEXEL
