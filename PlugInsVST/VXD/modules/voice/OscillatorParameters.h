#pragma once

#include "VXD/modules/handlers/ModuleParameterHandlers.h"

namespace NORVELL_VEXEL
{
/** SET and LOAD of the Oscillator (kind 3). */
class OscillatorParameters
{
public:
    /** Records from this version on carry wave outputs 2 to 4 and the internal PWM. */
    static constexpr int outputsVersion = 3;

    static void Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                     const ModuleHandlerContext& context) noexcept;
    static bool Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                      const ModuleHandlerContext& context) noexcept;

    /** The range column in semitones: model 2 reads its range table (the raw
        value clamped to the table), other models take 12 per step. */
    static float RangeSemitones (int model, int raw) noexcept;
    /** The "width" law of a model over the normalised column. */
    static float PulseWidth (int model, float x) noexcept;
    /** The model's output level constant. */
    static float LevelConstant (int model) noexcept;

    OscillatorParameters() = delete;
};

} // namespace NORVELL_VEXEL
