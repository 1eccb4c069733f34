#pragma once

#include "EffectInputPair.h"
#include "PlateReverbCore.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The state of a PlateReverb instance: its smoothers and the plate core. The
    core's lines lie in the module-state object right after this part. */
struct PlateReverbState : ModuleSlot
{
    PortBuffer* ports[2] {};
    float smoothedRoom = 0.0f;
    float smoothedWet = 0.0f;
    float smoothing = 0.0f;  // c1
    float smoothingShare = 1.0f;  // c2 = 1 / (c1 + 1)
    bool ready = false;
    alignas (16) PlateReverbCore core;
};

/** PlateReverb (kind 30, "Plate"): a room-size-driven reverb of modulated
    damped combs and allpass chains, its lengths in milliseconds, so it is
    sized for the sample rate at Init. */
class PlateReverbModule
{
public:
    static constexpr int kind = ModuleKinds::plateReverb;
    static constexpr FatalErrorCodes noOutputs { 27, 14 };
    /** The floats of line memory that follow the state: enough for 384 kHz. */
    static constexpr int64_t memoryFloats = 2000000;

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches the instance, clears the left output and sizes the core for the
        engine's rate (-1 when its lines do not fit; it then passes its input through). */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** One block: the wet pair plus 1.5 dry^2 of the input. */
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    PlateReverbModule() = delete;
};

} // namespace NORVELL_VEXEL
