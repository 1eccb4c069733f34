#pragma once

#include "EffectInputPair.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The MDASubBass's state: its outputs, the four values its coefficients were
    made from, the coefficients, the four filter stages, the signs of the
    octave divider, the key oscillator's envelope and phase. */
struct MDASubBassState : ModuleSlot
{
    PortBuffer* ports[2] {};
    float cachedType = 0.0f;
    float cachedTune = 0.0f;
    float cachedThreshold = 0.0f;
    float cachedRelease = 0.0f;
    // Coefficients.
    int32_t mode = 0;
    float filterIn = 0.0f;
    float filterOut = 0.0f;
    float thresholdLevel = 0.0f;
    float decay = 0.0f;
    float oscillatorStep = 0.0f;
    // Running state.
    float filters[4] {};
    float phaseSign = 1.0f;
    float octaveSign = 1.0f;
    float envelope = 0.0f;
    float oscillatorPhase = 0.0f;
};

/** A sub-bass generator (kind 91, "SubGen"): the low band of the mono sum
    drives, by "type", a squared copy (0 distort), an octave divider (1
    divide), an inverted octave (2 invert) or a sine that the band keys
    (3 key oscillator); its low-passed result is added to both channels. */
class MDASubBassModule
{
public:
    static constexpr int kind = ModuleKinds::mdaSubBass;
    static constexpr int keyOscillatorMode = 3;
    static constexpr float wet = 0.3f;
    static constexpr float dry = 1.0f;
    /** Type, tune, threshold and release before the first block. */
    static constexpr float defaults[4] { 0.0f, 0.6f, 0.6f, 0.65f };

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;
    /** The coefficients of the cached values; the oscillator keeps its phase. */
    static void UpdateCoefficients (MDASubBassState& state) noexcept;

    MDASubBassModule() = delete;
};

} // namespace NORVELL_VEXEL
