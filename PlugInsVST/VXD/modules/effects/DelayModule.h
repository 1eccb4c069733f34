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
/** The state of a Delay instance: per side a long line of the delay pool, its
    gliding delay, read position and filter; the smoothed tempo, the feedback
    gains of the previous block and the dither. */
struct DelayState : ModuleSlot
{
    struct Side
    {
        DelayLineAccessor line;
        float delay = 0.0f;     // current, gliding toward the target
        float readPosition = 0.0f;
        float low = 0.0f;
        float band = 0.0f;
        float feedback = 0.0f;  // of the previous block
    };

    PortBuffer* ports[2] {};
    Side sides[2];
    float tempo1 = 120.0f;
    float tempo2 = 120.0f;
    float dither = 1e-25f;
    float previousRightFeed = 0.0f;
    int32_t writeIndex = 0;
    bool ready = false;
};

/** Delay (kind 28): a stereo delay (or ping-pong) in two long lines of the
    delay pool, with tempo sync, feedback through a band filter and a soft
    clip, and delay changes that glide. Only its own delay time is silent:
    the lines read zeros where nothing has been written yet. Wet only. */
class DelayModule
{
public:
    static constexpr int kind = ModuleKinds::delay;
    static constexpr FatalErrorCodes noOutputs { 26, 14 };
    static constexpr float shortestDelay = 65.0f;
    /** The longest delay whose 64-frame window still lies wholly in the past of a long line. */
    static constexpr float longestDelay = 95968.0f;

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches, binds two long lines in the instance's region (a line refused
        releases the other and gives -1) and starts the delays at the values'. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    /** Releases the two lines. */
    static void Release (ModuleSlot& instance) noexcept;

    /** The delay a side aims at this block, in samples. */
    static float GetTargetDelay (float time, bool synced, float syncValue, float tempo, float sampleRate) noexcept;

    DelayModule() = delete;
};

} // namespace NORVELL_VEXEL
