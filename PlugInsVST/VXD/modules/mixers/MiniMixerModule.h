#pragma once

#include "MiniMixerWords.h"

#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The mini mixer's (kind 9) module state: its audio output and the channel
    gains of the block before, from which the next block ramps. */
struct MiniMixerState : ModuleSlot
{
    static constexpr int portCount = 1;

    PortBuffer* ports[portCount];
    float previousGains[MiniMixerWords::channelCount];
    int32_t firstBlock;
};

/** Sums five audio inputs, each by its channel gain and its connection's
    amount, under one level modulation; the gains ramp across the block. A
    voice path that has more than one sound source mixes them here before its
    amplifiers. */
class MiniMixerModule
{
public:
    static constexpr int channelCount = MiniMixerWords::channelCount;
    static constexpr int levelInput = channelCount;
    static constexpr FatalErrorCodes missingOutput { 50, 14 };
    static constexpr FatalErrorCodes missingGainStageOutput { 32, 15 };

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches the slot; previous gains 0 and the first-block flag set, kept state or not. */
    static int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;

    /** The gain stage: gain k = "gain chk" x amount k x level, reached from the
        previous block's gains across the block (at once in the first block),
        into `out`. A null `out` is the fatal error (32, 15). */
    static void ApplyGains (MiniMixerState& state, float* out, const float* const (&in)[channelCount],
                            const float (&amounts)[channelCount], float level) noexcept;

    /** out[j] = sum of in_k[j] x (previous_k + (next_k - previous_k) x j / 32). */
    static void MixFiveRamped (float* out, const float* const (&in)[channelCount], const float (&previous)[channelCount],
                               const float (&next)[channelCount]) noexcept;

    MiniMixerModule() = delete;
};

} // namespace NORVELL_VEXEL
