#pragma once

#include "EffectInputPair.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The state of an MDADetune instance: a 4096-sample buffer of the mono sum,
    the window (a power of two, 256 to 4096) with its Hann crossfade, the
    write index and the two read positions. */
struct MDADetuneState : ModuleSlot
{
    static constexpr int bufferFrames = 4096;

    PortBuffer* ports[2] {};
    float buffer[bufferFrames] {};
    float window[bufferFrames] {};
    int32_t windowLength = 0;
    float latency = -1.0f;   // the value the window was built for
    int32_t writeIndex = 0;
    float readPositions[2] {};
};

/** MDADetune (kind 96, "PS.Chorus"): two pitch-shifted copies of the mono sum,
    one up (right) and one down (left), each read by two crossfaded taps half
    a window apart, mixed with the dry signal. */
class MDADetuneModule
{
public:
    static constexpr int kind = ModuleKinds::mdaDetune;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** One block; the window is rebuilt only when the latency value changed. */
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    /** The window length for a latency value: 2^(8 + int (4.9 x latency)), 256 to 4096. */
    static int GetWindowLength (float latency) noexcept;

    MDADetuneModule() = delete;
};

} // namespace NORVELL_VEXEL
