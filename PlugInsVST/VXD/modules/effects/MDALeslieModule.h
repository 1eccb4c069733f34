#pragma once

#include "EffectInputPair.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The state of an MDALeslie instance: both rotors' speeds and phases, the
    per-block ramps of their cosines and sines, the crossover and the horn's
    short delay line. */
struct MDALeslieState : ModuleSlot
{
    static constexpr int hornFrames = 201;
    /** Where the horn starts, in radians. */
    static constexpr float hornStartPhase = 1.6f;

    PortBuffer* ports[2] {};
    float hornSpeed = 0.0f;
    float drumSpeed = 0.0f;
    float hornPhase = hornStartPhase;
    float drumPhase = 0.0f;
    // Ramped values and their per-sample increments: cos^3 and sin of the horn, cos and sin of the drum.
    float hornCos3 = 0.0f, hornSin = 0.0f, drumCos = 0.0f, drumSin = 0.0f;
    float hornCos3Step = 0.0f, hornSinStep = 0.0f, drumCosStep = 0.0f, drumSinStep = 0.0f;
    float crossover1 = 0.0f;
    float crossover2 = 0.0f;
    float horn[hornFrames] {};
    int32_t writeIndex = 0;
};

/** MDALeslie (kind 97, "Leslie"): a rotary speaker: the mono sum split at a
    crossover into a horn and a drum, each with its rotor's amplitude and
    stereo modulation, the horn also with a Doppler delay. */
class MDALeslieModule
{
public:
    static constexpr int kind = ModuleKinds::mdaLeslie;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    MDALeslieModule() = delete;
};

} // namespace NORVELL_VEXEL
