#pragma once

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/ModuleKind.h"
#include "EffectInputPair.h"

#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{

/** The state of the BeatRepeater instance: its two output ports. The capture
    buffers and the repeat tables join it with the repeat engine. */
struct BeatRepeaterState : ModuleSlot
{
    PortBuffer* ports[2] {};
};

/** The live repeat effect of the master bus (kind 87, instance 1174), run by
    the kernel between the master effects and the master filter. Only its
    inactive path exists so far: the master signal passes through unchanged, as
    it does while the repeater is bypassed, while the transport stands and
    while no repeat action is held. The repeat engine (capture of the last bar,
    repeat events on the beat grid, the enable ramp) is still to come: it goes
    into ProcessEffect. */
class BeatRepeaterModule
{
public:
    static constexpr int kind = ModuleKinds::beatRepeater;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** One block from the input pair to the two outputs; the levels are not read.
        An output port without a buffer is skipped. */
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    BeatRepeaterModule() = delete;
};

} // namespace NORVELL_VEXEL
