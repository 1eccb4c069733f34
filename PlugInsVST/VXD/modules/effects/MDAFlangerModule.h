#pragma once

#include "EffectInputPair.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The state of an MDAFlanger instance: a 2048-sample buffer per channel, the
    write index, the LFO value and each channel's feedback sample. */
struct MDAFlangerState : ModuleSlot
{
    static constexpr int bufferFrames = 2048;

    PortBuffer* ports[2] {};
    float buffers[2][bufferFrames] {};
    int32_t writeIndex = 0;
    float lfo = 0.0f;
    float feedback[2] {};
};

/** MDAFlanger (kind 89, "Flanger"): a through-zero flanger whose delay of up
    to 2000 samples follows a parabolic LFO, with feedback; the output is the
    inverted delayed signal. */
class MDAFlangerModule
{
public:
    static constexpr int kind = ModuleKinds::mdaFlanger;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    MDAFlangerModule() = delete;
};

} // namespace NORVELL_VEXEL
