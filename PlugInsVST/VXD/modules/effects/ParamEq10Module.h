#pragma once

#include "EffectInputPair.h"
#include "EqBand.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

namespace NORVELL_VEXEL
{
/** The state of a ParamEq10 instance: its ten bands. */
struct ParamEq10State : ModuleSlot
{
    static constexpr int bandCount = 10;

    PortBuffer* ports[2] {};
    EqBand bands[bandCount];
};

/** ParamEq10 (kind 99, "Graph EQ"): a low shelf at 31.5 Hz, eight peaking
    bands an octave apart from 63 Hz to 8 kHz and a high shelf at 16 kHz,
    each with its gain of -40 to +40 dB at its frequency (1 flat). */
class ParamEq10Module
{
public:
    static constexpr int kind = ModuleKinds::paramEq10;
    static constexpr float frequencies[ParamEq10State::bandCount] { 31.5f, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000 };
    /** The smallest gain a band is given: -40 dB, what the gain's display shows for a word of 0. */
    static constexpr float smallestGain = 0.01f;

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches; the ten bands with their fixed bandwidths for the engine's rate, at their gains. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** One block; nothing happens when an output port is missing. */
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    /** The bandwidth (octaves) of a band at `hertz`: 1 / (2 sinh (ln 2 / 2 x w / sin w)), w = 2 pi f T. */
    static float GetBandwidth (float hertz, float samplePeriod) noexcept;

    ParamEq10Module() = delete;
};

} // namespace NORVELL_VEXEL
