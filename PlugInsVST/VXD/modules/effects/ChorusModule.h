#pragma once

#include "EffectInputPair.h"
#include "NoiseLowPass.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/DelayLineAccessor.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The state of a Chorus instance: four voices, each with a short line of the
    delay pool, its delay of the previous and of this block and its noise
    modulator; the two LFO phases and the smoothed base delay. */
struct ChorusState : ModuleSlot
{
    static constexpr int voiceCount = 4;

    PortBuffer* ports[2] {};
    DelayLineAccessor lines[voiceCount];
    float previousDelay[voiceCount] {};
    float delay[voiceCount] {};
    uint32_t noise[voiceCount] {};
    NoiseLowPass noiseFilter[voiceCount];
    float phaseA = 0.0f;
    float phaseB = 0.0f;
    float baseDelay = 0.0f;
    int32_t writeIndex = 0;
    bool ready = false;
};

/** Chorus (kind 24): four voices read back from delay-pool lines at delays
    swept by a sine pair or by smoothed noise, voices 0 and 2 on the left,
    1 and 3 on the right. Also runs in a program's graph. */
class ChorusModule
{
public:
    static constexpr int kind = ModuleKinds::chorus;
    static constexpr FatalErrorCodes noOutputs { 25, 14 };
    /** Each line reads zeros until 3140 samples have been written. */
    static constexpr int fillLength = 3172;
    static constexpr float shortestNoiseDelay = 30.0f;
    static constexpr float shortestSineDelay = 40.0f;

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches, seeds the noise and binds four short lines in the instance's
        region; a line refused releases the others and gives -1. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    /** Releases the four lines. */
    static void Release (ModuleSlot& instance) noexcept;

    ChorusModule() = delete;
};

} // namespace NORVELL_VEXEL
