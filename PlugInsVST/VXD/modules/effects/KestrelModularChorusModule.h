#pragma once

#include "EffectInputPair.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The state of a KestrelModularChorus instance: a mirrored ring per channel
    (each sample stored twice, so a read never wraps) from the block
    allocator, the smoothed values and the four LFO phases. */
struct KestrelModularChorusState : ModuleSlot
{
    PortBuffer* ports[2] {};
    float* rings[2] {};
    int32_t writeIndex = 0;
    float level = 0.0f;
    float nominalDelay = 0.0f;
    float depth = 0.0f;
    float stereoDepth = 0.0f;
    float voicePhases[3] {};
    float stereoPhase = 0.0f;
    float smoothing = 0.0f;
};

/** KestrelModularChorus (kind 94, "A.Chorus"): one to three chorus voices
    whose delays are scaled by a 0.25 to 4 modulation factor, spread across the
    stereo field by a slow LFO. Also runs in a program's graph. */
class KestrelModularChorusModule
{
public:
    static constexpr int kind = ModuleKinds::kestrelModularChorus;
    /** Samples per channel ring (stored twice over). */
    static constexpr int ringFrames = 192000;
    static constexpr int ringFloats = 2 * ringFrames;
    static constexpr int factorPoints = 8192;

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches and takes both rings from the block allocator; when one is
        refused neither is kept and the result is -1 (the instance then passes
        its input through). */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    /** Gives both rings back. */
    static void Release (ModuleSlot& instance) noexcept;

    /** The process-wide table of modulation factors 4^(2k / 8191 - 1), built on first use. */
    static const float* GetFactorTable() noexcept;

    KestrelModularChorusModule() = delete;
};

} // namespace NORVELL_VEXEL
