#pragma once

#include "EffectInputPair.h"
#include "NoiseLowPass.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The state of an AnalogDualPhaser instance: two chains of four first-order
    allpasses with their feedback, two LFOs (sine or smoothed noise) and the
    fade-in of the feedback. */
struct AnalogDualPhaserState : ModuleSlot
{
    static constexpr int sections = 4;

    PortBuffer* ports[2] {};
    float chain[2][sections] {};
    float feedback[2] {};
    float phase[2] {};
    uint32_t noise[2] {};
    NoiseLowPass noiseFilter[2];
    float fade = 0.0f;
};

/** AnalogDualPhaser (kind 40, "Phaser"): two four-stage phasers with feedback,
    their cutoffs swept by an LFO each, in parallel (left and right) or in
    series. Also runs in a program's graph. */
class AnalogDualPhaserModule
{
public:
    static constexpr int kind = ModuleKinds::analogDualPhaser;
    static constexpr FatalErrorCodes noOutputs { 31, 15 };
    static constexpr FatalErrorCodes noVoiceOutputs { 31, 14 };
    static constexpr float lowestCutoff = 10.0f;
    static constexpr float highestCutoff = 16000.0f;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    /** The voice path: both outputs must exist (else the fatal error (31, 14)). */
    static void Process (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;

    /** The cutoff (Hz) for an LFO value `lfo` at an LFO amount, clamped to [10, 16000]. */
    static float GetCutoff (float amount, float lfo) noexcept;

    AnalogDualPhaserModule() = delete;
};

} // namespace NORVELL_VEXEL
