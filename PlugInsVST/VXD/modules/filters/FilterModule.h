#pragma once

#include "LadderTapTable.h"

#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The per-voice state of a Filter instance. */
struct FilterState : ModuleSlot
{
    static constexpr int stageCount = 4;
    /** A biquad section's delay values: x[n-1], x[n-2], y[n-1], y[n-2]. */
    struct Section
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    PortBuffer* ports[1] {};
    float stages[stageCount] {};
    /** The light ladder's stage inputs of the previous sample. */
    float stageInputs[stageCount] {};
    /** The oversampled ladder's last stage after each half step of the previous sample. */
    float lastStageFirstHalf = 0.0f;
    float lastStageSecondHalf = 0.0f;
    /** Type 7: the notch section, then the peak section. */
    Section notch;
    Section peak;
    float smoothedCutoff = 0.0f;
    float driftingCutoff = 0.0f;
    float smoothedModulation = 0.0f;
    float smoothedResonance = 0.0f;
    /** Where the oversampled ladder's per-sample ramps start: the previous block's values. */
    float previousResonance = 0.0f;
    float previousCompensation = 0.0f;
    float previousCoefficient = 0.0f;
    /** The light ladder's coefficient of the previous block and its output gain. */
    float previousLightCoefficient = 0.0f;
    float lightGain = 0.0f;
    uint32_t driftNoise = 0;
    float driftPhase = 0.0f;
    int32_t firstBlock = 1;
};

/** The Filter (kind 4): the voice filter of a track program. A four-stage
    ladder with input saturation, light for model 0 and twice oversampled for
    the others, or for type 7 a notch and a resonant peak in series. Cutoff and
    resonance are smoothed once per block, drift slowly and get a per-voice
    detune; its model laws are shared with its parameter handlers. */
class FilterModule
{
public:
    static constexpr int kind = 4;
    /** Voice-path inputs. */
    enum Input { audioInput = 0, cutoffInput, resonanceInput, levelInput, inputCount };

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches the instance and takes the smoothed cutoff and resonance from its
        values; unless the keep-state flag is set, clears ladder, biquads, the
        cutoff modulation, the ramps' starts and the drift, and seeds the drift
        noise from the engine clock. The next block is a first block. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** One block: input 0 the audio (without a connection the filter runs on
        silence with its self-oscillation switched on), inputs 1 to 3 the cutoff
        modulation (192 semitones per unit), resonance modulation and level
        (1 when unconnected). Without an output buffer the engine's error flag
        is set to -1 and nothing else happens. */
    static void Process (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                         PortBuffer* const* sources, const uint8_t* inputCounts) noexcept;

    static constexpr int weightSetCount = LadderTapTable::typeCount;
    static constexpr int weightsPerSet = LadderTapTable::tapCount;
    /** Stage weights (input, stages 1 to 4) of each set: the ladder's taps. */
    static constexpr const auto& stageWeights = LadderTapTable::rows;

    /** Input scale defaults of the model: model 1 0.2, model 7 with type 0, 1 or 4 0.1. */
    static void SetModelDefaults (ModuleStateWords& state) noexcept;

    /** Sets the model's input scale and gain and returns the effective resonance
        the process works with. */
    static float ComputeModelGains (ModuleStateWords& state) noexcept;
    /** The effective resonance alone, for a state that must not be written. */
    static float GetEffectiveResonance (const ModuleStateWords& state) noexcept;

    /** Picks the stage-weight set by model, type and subtype (model 3 forces type 1). */
    static void SelectRoutine (ModuleStateWords& state) noexcept;

    /** The cutoff in Hz from the normalised frequency, model and type. */
    static float ComputeCutoff (const ModuleStateWords& state) noexcept;

    /** The five weights of the state's set (set 0 for a set number outside 0..7). */
    static const float* GetStageWeights (const ModuleStateWords& state) noexcept;

    FilterModule() = delete;
};

} // namespace NORVELL_VEXEL
