#pragma once

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

namespace NORVELL_VEXEL
{
/** One chain of first-order allpass sections: each section's previous input and output. */
struct AllpassChain
{
    static constexpr int sectionCount = 5;

    float previousIn[sectionCount];
    float previousOut[sectionCount];

    void Clear() noexcept;
    bool IsAtRest() const noexcept;
    /** One sample through the five sections with these coefficients. */
    float Run (const float (&coefficients)[sectionCount], float x) noexcept;
};

/** The BodShift's (kind 14) module state. */
struct BodShiftState : ModuleSlot
{
    static constexpr int portCount = 3;

    PortBuffer* ports[portCount];
    /** The quadrature oscillator. */
    float cosine;
    float sine;
    AllpassChain chainA;
    AllpassChain chainB;
};

/** A frequency shifter (kind 14, "BodShift"): two allpass chains split the
    input into a pair 90 degrees apart, which a quadrature oscillator at the
    shift frequency turns into the upper sideband (output 0), the lower one
    (output 1) and a blend of both by "mixture" (output 2). Input 1 moves the
    shift by the law of "range", input 2 the mixture. */
class BodShiftModule
{
public:
    static constexpr int kind = ModuleKinds::bodShift;
    static constexpr int audioInput = 0;
    static constexpr int frequencyInput = 1;
    static constexpr int mixtureInput = 2;
    static constexpr int upperOutput = 0;
    static constexpr int lowerOutput = 1;
    static constexpr int mixedOutput = 2;
    static constexpr float maxShift = 5000.0f;
    static constexpr float startCosine = 0.5f;

    static constexpr float chainACoefficients[AllpassChain::sectionCount] { 0.99817383f, 0.9833371f, 0.91392684f,
                                                                            0.6156687f, -0.15356608f };
    static constexpr float chainBCoefficients[AllpassChain::sectionCount] { -0.67135006f, 0.28765342f, 0.81266415f,
                                                                            0.96167177f, 0.9932025f };

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches; unless the instance keeps its state, the oscillator at (0.5, 0) and the chains cleared. */
    static int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;

    /** The shift in Hz of the DSP shift `shift` under the modulation `v` (by "range"), within +-5000 Hz. */
    static float ModulatedShift (int range, float shift, float v) noexcept;

    BodShiftModule() = delete;
};

} // namespace NORVELL_VEXEL
