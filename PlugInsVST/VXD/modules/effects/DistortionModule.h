#pragma once

#include "EffectInputPair.h"
#include "TwiceOversamplingFilters.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** One biquad section's history: two inputs and two outputs. */
struct BiquadHistory
{
    float x1 = 0.0f;
    float x2 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;
};

/** The Distortion's state: its outputs, the smoothed gain, the tone
    filter of modes 0 and 1, the tube stage of mode 2 (its two biquads and the
    oversampling filters) and the plain-rate stage of modes 3 to 5. */
struct DistortionState : ModuleSlot
{
    PortBuffer* ports[2] {};
    float smoothedGain = 1.0f;
    float low[2] {};
    float previousLow[2] {};
    /** The tube stage's high-pass and low-pass, (b0, b1, b2, a1, a2) each. */
    float highPass[5] {};
    float lowPass[5] {};
    BiquadHistory sections[2][2] {};
    OversamplingFilterState up[2] {};
    OversamplingFilterState down[2] {};
    float plainPrevious[2] {};
    float plainLow[2] {};
};

/** Drive and shaping (kind 32, "Dist"), by its "function": 0 a one-pole tone
    split with a soft stage, 1 the same with a hard upper clip and a soft lower
    one that keeps the output near full scale at every drive, 2 a twice
    oversampled tube stage between two biquads, 3 and above a half-wave
    saturation and a 19 kHz low-pass at the plain rate. */
class DistortionModule
{
public:
    static constexpr int kind = ModuleKinds::distortion;
    static constexpr FatalErrorCodes missingOutput { 49, 14 };

    /** The tube stage's filters, as frequencies in Hz and Q: a high-pass at
        about 15 Hz and a low-pass at 8.5 kHz, both run at twice the rate. */
    static constexpr double highPassHz = 14.944286283;
    static constexpr double highPassQ = 1.4089818844;
    static constexpr double lowPassHz = 8500.0;
    static constexpr double lowPassQ = 1.0785105660;

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches, clears the state (gain 1) and derives the tube stage's coefficients for the engine's rate. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;
    /** The program-graph entry: the shared voice path over ProcessEffect. */
    static void Process (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;

    /** The audio-EQ-cookbook high-pass and low-pass of the tube stage at `rate`
        (the same frequencies in Hz at every rate), (b0, b1, b2, a1, a2) each. */
    static void DeriveTubeCoefficients (double rate, float (&highPass)[5], float (&lowPass)[5]) noexcept;

    DistortionModule() = delete;
};

} // namespace NORVELL_VEXEL
