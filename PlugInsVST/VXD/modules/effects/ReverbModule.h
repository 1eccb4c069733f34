#pragma once

#include "EffectInputPair.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/DelayLineAccessor.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The state of a Reverb instance: its eight delay lines (four allpasses per
    side), the two input filter states, the fade-in and the clearing counter. */
struct ReverbState : ModuleSlot
{
    static constexpr int lineCount = 8;

    PortBuffer* ports[2] {};
    DelayLineAccessor lines[lineCount];
    float leftFilter = 0.0f;
    float rightFilter = 0.0f;
    float fade = 0.0f;
    int32_t sampleCounter = 0;
    bool clearing = true;
    bool ready = false;
};

/** Reverb (kind 29): a small reverb of two chains of four allpasses in
    lines of the delay pool, for track programs' graphs. */
class ReverbModule
{
public:
    static constexpr int kind = ModuleKinds::reverb;
    static constexpr FatalErrorCodes noOutputs { 27, 14 };
    static constexpr int fillLength = 10000;

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches the instance and binds its eight lines (the pool's short lines,
        in the instance's region); a line refused releases the others and gives -1. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** One block; silent while the lines are first cleared (16384 samples). */
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    /** Releases the eight lines. */
    static void Release (ModuleSlot& instance) noexcept;

    ReverbModule() = delete;
};

} // namespace NORVELL_VEXEL
