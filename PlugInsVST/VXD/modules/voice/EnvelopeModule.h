#pragma once

#include "EnvelopeSegment.h"

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The Envelope's (kind 6) module state: output 0 the envelope, output 1 the end trigger. */
struct EnvelopeState : ModuleSlot
{
    static constexpr int portCount = 2;

    PortBuffer* ports[portCount];
    int32_t stage;
    float value;
    float smoothedSustain;
    float delayCounter;   ///< ms
    EnvelopeSegment segment;
};

/** Delay, attack, pre-decay, decay, sustain and release with curved segments,
    computed once per 8 frames and written newest first. */
class EnvelopeModule
{
public:
    // Stages.
    static constexpr int idle = 1;
    static constexpr int delay = 2;
    static constexpr int attack = 4;
    static constexpr int preDecay = 8;
    static constexpr int decay = 16;
    static constexpr int sustain = 32;
    static constexpr int release = 64;
    static constexpr int end = 128;

    // Input ports.
    static constexpr int gateInput = 0;
    static constexpr int attackInput = 1;
    static constexpr int decayInput = 2;
    static constexpr int releaseInput = 3;
    static constexpr int sustainInput = 4;
    static constexpr int amplitudeInput = 5;
    static constexpr int inputCount = 6;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;

    /** The stage of an envelope state (idle after Init). */
    static int GetStage (const ModuleSlot& slot) noexcept;
    /** Running while the stage is not idle: a voice whose envelopes all stand still has ended. */
    static bool IsRunning (const ModuleSlot& slot) noexcept;

    EnvelopeModule() = delete;
};

} // namespace NORVELL_VEXEL
