#pragma once

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

namespace NORVELL_VEXEL
{
/** The CVModulator's (kind 73) module state: its one control output. */
struct CVModulatorState : ModuleSlot
{
    PortBuffer* ports[1];
};

/** Scales and offsets a control signal (kind 73): the signal on input 0 times
    "gain", plus the offset of "dc_offset", optionally times an amplitude
    modulation on input 1 biased by "am_offset". Its output stays within -1 to 1. */
class CVModulatorModule
{
public:
    static constexpr int kind = ModuleKinds::cvModulator;
    static constexpr int signalInput = 0;
    static constexpr int amplitudeInput = 1;

    static ModuleKindFunctions GetFunctions() noexcept;

    static void Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;

    CVModulatorModule() = delete;
};

} // namespace NORVELL_VEXEL
