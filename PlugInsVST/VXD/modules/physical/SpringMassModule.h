#pragma once

#include "SpringMassWords.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The SpringMass's (kind 83) module state. */
struct SpringMassState : ModuleSlot
{
    static constexpr int massCount = SpringMassWords::massCount;

    PortBuffer* ports[1];
    double positions[massCount];
    double velocities[massCount];
    float smoothedMasses[massCount];
    float outputGain;
    uint32_t noise;
    float noiseFilters[2];
};

/** The spring-mass chain (kind 83): five masses between two fixed walls
    joined by six springs, integrated sample by sample (velocity first, then
    position); the input pushes the mass "inputindex" and the output is the
    displacement of the mass "outputindex" from its rest. Inputs 1 to 4 scale
    the output gain, the masses, the stiffnesses and the damping time. */
class SpringMassModule
{
public:
    static constexpr int kind = ModuleKinds::springMass;
    static constexpr int massCount = SpringMassWords::massCount;
    static constexpr int springCount = SpringMassWords::springCount;
    static constexpr int audioInput = 0;
    static constexpr int gainInput = 1;
    static constexpr int massInput = 2;
    static constexpr int stiffnessInput = 3;
    static constexpr int dampingInput = 4;
    /** The walls' "mass", in the stability limit of the springs that hold them. */
    static constexpr float wallMass = 1.0e6f;
    static constexpr float lightestMass = 1.0e-5f;
    static constexpr float shortestDampingTime = 1.0e-9f;
    static constexpr float longestDampingTime = 100.0f;

    /** A spring type's limits and rest offset: 0 linear, 1 and 2 bounded on one side. */
    struct SpringLaw
    {
        double lower;
        double upper;
        double restOffset;
    };
    static constexpr SpringLaw springLaws[3] { { -1.0e10, 1.0e10, -1.0 }, { 0.0, 1.0e10, 0.0 }, { -1.0e10, 0.0, 0.0 } };

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches; the masses at rest (positions 1 to 5, still), smoothed masses 1. */
    static int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;

    /** A spring's stiffness as the chain uses it: `stiffness` bent softly
        toward the stability limit of masses `lighterMass` at `rate`, never past it. */
    static float EffectiveStiffness (float stiffness, float lighterMass, float rate) noexcept;
    /** The damping factor per sample of the damping time `seconds` at `rate`:
        e^(-1 / (rate x seconds)), always within 0 to 1. */
    static float DampingFactor (float seconds, float rate) noexcept;

    SpringMassModule() = delete;
};

} // namespace NORVELL_VEXEL
