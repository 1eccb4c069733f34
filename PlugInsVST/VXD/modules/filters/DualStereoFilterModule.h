#pragma once

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/ModuleKind.h"
#include "DualStereoFilterInput.h"
#include "LadderChannel.h"

#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/handlers/ModuleStateWords.h"

namespace NORVELL_VEXEL
{

/** The state of a DualStereoFilter instance: four ladder lanes (unit 1 left
    and right, unit 2 left and right), per unit the smoothed cutoff (Hz), the
    resonance and the previous block's coefficient, and the four output blocks.
    It has no output-port table: the kernel reads the blocks. */
struct DualStereoFilterState : ModuleSlot
{
    static constexpr int unitCount = 2;
    static constexpr int laneCount = DualStereoFilterInput::laneCount;
    static constexpr int frameCount = DualStereoFilterInput::frameCount;

    LadderChannel lanes[laneCount];
    float smoothedCutoff[unitCount] {};
    float resonance[unitCount] {};
    float previousCoefficient[unitCount] {};
    alignas (16) float outputs[laneCount][frameCount] {};
    /** Per unit: its two output blocks hold zeros from a block at rest (no need to clear them again). */
    bool outputsCleared[unitCount] {};
    /** Both units ended the last block at rest on silence, their settings made
        from these words at this rate: another silent block with the same words
        leaves everything as it is. */
    static constexpr int settingWordCount = 3 * unitCount;
    bool settled = false;
    float settledRate = 0.0f;
    int32_t settledWords[settingWordCount] {};
};

/** The track filter of a pair of tracks (kind 5, instances 1153 to 1160): two
    independent stereo ladder units run by the kernel, saturating with tanh,
    without dry path, level or bypass. */
class DualStereoFilterModule
{
public:
    static constexpr int kind = ModuleKinds::dualStereoFilter;

    /** The two output blocks of one unit. */
    struct UnitBuffers
    {
        const float* left;
        const float* right;
    };

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches the instance, takes both units' cutoffs and resonances from its
        values and clears lanes and coefficients. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** Filters one block of the four lanes into the four output blocks. */
    static void ProcessBlock (ModuleSlot& instance, const DualStereoFilterInput& input) noexcept;
    /** ProcessBlock for `count` filters (null entries skipped), each on its own input. */
    static void ProcessBlocks (ModuleSlot* const* instances, const DualStereoFilterInput* inputs, int count) noexcept;

    /** The output blocks of unit 0 or 1; the shared silence for any other unit. */
    static UnitBuffers GetUnitBuffers (const ModuleSlot& instance, int unit) noexcept;

    /** Cutoffs (Hz) and resonances of both units, by the stereo filter's laws. */
    static void ComputeCutoffs (const ModuleStateWords& values, float out[2]) noexcept;
    static void ComputeResonances (const ModuleStateWords& values, float out[2]) noexcept;

    DualStereoFilterModule() = delete;
};

} // namespace NORVELL_VEXEL
