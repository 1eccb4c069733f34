#pragma once

#include "LfoCore.h"

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The Lfo's (kind 8) module state. */
struct LfoState : ModuleSlot
{
    PortBuffer* ports[1];
    int32_t running;
    /** Set while a legato note holds the running LFO: a new gate does not restart it. */
    int32_t legatoHold;
    uint32_t messageCounter;
    LfoCore core;
};

/** A tempo-syncable low-frequency oscillator with delay and fade-in that can
    report its value to the editor. */
class LfoModule
{
public:
    static constexpr int gateInput = 0;
    static constexpr int amplitudeInput = 1;
    static constexpr int rateInput = 2;
    static constexpr int widthInput = 3;

    /** The event of a value report: the value x 16256 follows in word 2, the
        instance's identity (number, kind, level, track row from high to low byte) in word 3. */
    static constexpr uint32_t valueReportEvent = 0x800602b6u;
    static constexpr int valueReportBytes = 10;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;

    LfoModule() = delete;
};

} // namespace NORVELL_VEXEL
