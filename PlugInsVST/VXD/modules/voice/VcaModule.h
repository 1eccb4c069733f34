#pragma once

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
struct VcaBlockJob;

/** The amplifier's (kind 7) module state. Its two outputs are the voice's
    destination pair (the track's send buffers for this Vca's number), which
    the amplifier adds into. */
struct VcaState : ModuleSlot
{
    static constexpr int portCount = 2;

    PortBuffer* ports[portCount];
    float dcState;
    float dcCoefficient;
    float dcComplement;
    uint32_t noise;
    float leftGain;
    float rightGain;
    int32_t firstBlock;
    float smoothedOutputGain;
    float smoothedLevel;
    float smoothedGain;
};

/** DC-blocks the voice's audio, scales it by level and amplitude modulation and
    pans it into the voice mix. */
class VcaModule
{
public:
    static constexpr int audioInput = 0;
    static constexpr int amplitudeInput = 1;
    static constexpr int levelInput = 2;
    static constexpr int panInput = 3;
    /** The mode byte of a voice whose gate went off: each block is faded out. */
    static constexpr int fadeOutMode = 2;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;

    /** Process in three steps, so that the recursions of several amplifiers
        can run side by side (VcaGlideLanes) and the mixing keep its order:
        the block's values into the job (false when the amplifier sounds
        nothing this block), the glides, then the mix into the outputs the
        job names. The state moves on in Prepare and in the glides. */
    static bool Prepare (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts, VcaBlockJob& job) noexcept;
    static void Mix (const VcaBlockJob& job) noexcept;

    VcaModule() = delete;
};

} // namespace NORVELL_VEXEL
