#pragma once

#include "EffectInputPair.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The state of a VocalFilter instance: the five vowels on the pad, the
    current point, the blend weights and the bank of five formant band-passes,
    and what the last position report said. */
struct VocalFilterState : ModuleSlot
{
    static constexpr int vowelCount = 5;
    static constexpr int formantCount = 5;

    struct Point
    {
        float x = 0.5f;
        float y = 0.5f;
    };

    struct Coefficients
    {
        float b0 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    struct History
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    PortBuffer* ports[2] {};
    Point vowels[vowelCount];
    Point current;
    float weights[vowelCount] {};
    float smoothedWeights[vowelCount] {};
    float weightSmoothing = 0.0f;
    float smoothedMix = 0.5f;
    float frequencies[formantCount] {};
    Coefficients running[formantCount];
    History histories[formantCount][2];
    float radius = 0.0f;
    int32_t positionChanges = 0;
    int32_t reportCountdown = 80;
    Point reported { -2.0f, -2.0f };
    /** Cleared by Init: the first block takes the mix, the weights and the
        formants where they stand instead of gliding there. */
    bool settled = false;
};

/** VocalFilter (kind 98, "VocFlt"): five formant band-passes whose centres
    are blended from five vowels by the current point's distance to each on an
    X/Y pad; the point can rotate around the pad's centre. Every 80 blocks it
    reports a moved point to the editor's vowel pad. */
class VocalFilterModule
{
public:
    static constexpr int kind = ModuleKinds::vocalFilter;
    /** Event 83 with sub-command 25: the vowel pad's current point. */
    static constexpr uint32_t positionEvent = 6483;
    static constexpr int positionReportBytes = 20;
    static constexpr int reportBlocks = 80;
    /** F1 to F5 of each vowel (Hz). */
    static constexpr float vowelFormants[VocalFilterState::vowelCount][VocalFilterState::formantCount] {
        { 800, 1150, 2900, 3900, 4950 }, { 376, 1200, 2100, 2900, 4000 }, { 270, 2140, 2950, 3900, 4950 },
        { 450, 800, 2830, 3800, 4950 }, { 200, 1500, 2100, 3500, 4950 },
    };
    /** The formants stay below this share of the sample rate. */
    static constexpr float highestShareOfRate = 0.45f;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** One block; nothing happens when an output port is missing. */
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    /** The blend weight of a vowel at squared distance d2 from the current
        point: (1 - d2)^16, 0 from distance 1 on, always in [0, 1]. */
    static float GetWeight (float squaredDistance) noexcept;

    VocalFilterModule() = delete;
};

} // namespace NORVELL_VEXEL
