#pragma once

#include "LadderTapTable.h"

#include "VXD/modules/handlers/ModuleStateWords.h"

namespace NORVELL_VEXEL
{
/** The Filter's (kind 4) model laws over its DSP value block, shared by its
    parameter handlers and its process. */
class FilterModule
{
public:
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
