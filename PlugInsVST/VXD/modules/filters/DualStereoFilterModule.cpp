#include "DualStereoFilterModule.h"

#include "DualStereoFilterWords.h"
#include "FilterCutoffLaws.h"
#include "LadderTapTable.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/DenormalGuard.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int unitCount = DualStereoFilterState::unitCount;
constexpr int laneCount = DualStereoFilterState::laneCount;
constexpr int frameCount = DualStereoFilterState::frameCount;
constexpr float fallbackRate = 44100.0f;
constexpr float cutoffSmoothing = 0.040369648f;
constexpr float resonanceSmoothing = 0.9443697f;

DualStereoFilterState& StateOf (ModuleSlot& instance) noexcept { return static_cast<DualStereoFilterState&> (instance); }

ModuleStateWords ValuesOf (const ModuleSlot& instance) noexcept
{
    return instance.record != nullptr ? ModuleStateWords (*instance.record) : ModuleStateWords();
}

int PartWord (int unit, int field) noexcept { return DualStereoFilterWords::PartWord (unit) + field; }

bool IsAtRest (const LadderChannel& channel) noexcept
{
    for (int k = 0; k < LadderChannel::stageCount; ++k)
        if (channel.stages[k] != 0.0f || channel.stageInputs[k] != 0.0f)
            return false;
    return channel.feedback == 0.0f;
}

bool IsSilent (const DualStereoFilterInput& input, int firstLane) noexcept
{
    for (const auto& frame : input.frames)
        if (frame[firstLane] != 0.0f || frame[firstLane + 1] != 0.0f)
            return false;
    return true;
}
} // namespace

ModuleKindFunctions DualStereoFilterModule::GetFunctions() noexcept
{
    ModuleKindFunctions functions;
    functions.init = &DualStereoFilterModule::Init;
    functions.stateSize = (uint32_t) sizeof (DualStereoFilterState);
    functions.portTableOffset = ModuleKindFunctions::noPortTable;
    return functions;
}

void DualStereoFilterModule::ComputeCutoffs (const ModuleStateWords& values, float out[2]) noexcept
{
    FilterCutoffLaws::DualStereoFilterCutoffs (values.GetFloat (PartWord (0, StereoFilterPartWords::frequency)),
                                               values.GetFloat (PartWord (1, StereoFilterPartWords::frequency)), out);
}

void DualStereoFilterModule::ComputeResonances (const ModuleStateWords& values, float out[2]) noexcept
{
    FilterCutoffLaws::DualStereoFilterResonances (values.GetInt (PartWord (0, StereoFilterPartWords::type)),
                                                  values.GetFloat (PartWord (0, StereoFilterPartWords::resonance)),
                                                  values.GetInt (PartWord (1, StereoFilterPartWords::type)),
                                                  values.GetFloat (PartWord (1, StereoFilterPartWords::resonance)), out);
}

int DualStereoFilterModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    DualStereoFilterState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    const ModuleStateWords values = ValuesOf (state);
    ComputeCutoffs (values, state.smoothedCutoff);
    ComputeResonances (values, state.resonance);
    for (LadderChannel& lane : state.lanes)
        lane.Clear();
    for (float& coefficient : state.previousCoefficient)
        coefficient = 0.0f;
    return 0;
}

void DualStereoFilterModule::ProcessBlock (ModuleSlot& instance, const DualStereoFilterInput& input) noexcept
{
    DualStereoFilterState& state = StateOf (instance);
    const ModuleStateWords values = ValuesOf (state);
    const float rate = state.globals != nullptr && state.globals->sampleRate > 0.0f ? state.globals->sampleRate : fallbackRate;

    float cutoffTargets[unitCount];
    float resonanceTargets[unitCount];
    ComputeCutoffs (values, cutoffTargets);
    ComputeResonances (values, resonanceTargets);

    float previousW[unitCount];
    float step[unitCount];
    float compensation[unitCount];
    const float* taps[unitCount];
    for (int unit = 0; unit < unitCount; ++unit)
    {
        state.smoothedCutoff[unit] = state.smoothedCutoff[unit] + (cutoffTargets[unit] - state.smoothedCutoff[unit]) * cutoffSmoothing;
        state.resonance[unit] = std::clamp (state.resonance[unit] - (state.resonance[unit] - resonanceTargets[unit]) * resonanceSmoothing,
                                            LadderChannel::minimumResonance, LadderChannel::maximumResonance);
        const float cutoff = std::clamp (state.smoothedCutoff[unit], LadderChannel::minimumCutoff, LadderChannel::maximumCutoff);
        const float coefficient = LadderChannel::ComputeCoefficient (cutoff, rate);
        previousW[unit] = state.previousCoefficient[unit];
        step[unit] = (coefficient - previousW[unit]) / (float) frameCount;
        compensation[unit] = LadderChannel::ComputeCompensation (cutoff);
        taps[unit] = LadderTapTable::GetRow (values.GetInt (PartWord (unit, StereoFilterPartWords::type)));
        state.previousCoefficient[unit] = coefficient;
    }

    for (int unit = 0; unit < unitCount; ++unit)
    {
        const int firstLane = 2 * unit;
        // A unit at rest that gets silence stays at rest and gives silence: the
        // ladder's arithmetic would give exactly the same zeros, at the cost of
        // a tanh per sample. Most track pairs are silent most of the time.
        if (IsAtRest (state.lanes[firstLane]) && IsAtRest (state.lanes[firstLane + 1]) && IsSilent (input, firstLane))
        {
            std::fill (std::begin (state.outputs[firstLane]), std::end (state.outputs[firstLane]), 0.0f);
            std::fill (std::begin (state.outputs[firstLane + 1]), std::end (state.outputs[firstLane + 1]), 0.0f);
            // No one hears a glide over silence: the next sound starts at the settings.
            state.smoothedCutoff[unit] = cutoffTargets[unit];
            state.resonance[unit] = std::clamp (resonanceTargets[unit], LadderChannel::minimumResonance, LadderChannel::maximumResonance);
            state.previousCoefficient[unit] = LadderChannel::ComputeCoefficient (
                std::clamp (cutoffTargets[unit], LadderChannel::minimumCutoff, LadderChannel::maximumCutoff), rate);
            continue;
        }
        for (int i = 0; i < frameCount; ++i)
        {
            const float w = previousW[unit] + (float) i * step[unit];
            for (int lane = firstLane; lane < firstLane + 2; ++lane)
            {
                LadderChannel& channel = state.lanes[lane];
                channel.feedback = DenormalGuard (channel.feedback);
                const float drive = input.frames[i][lane] - state.resonance[unit] * channel.feedback * compensation[unit];
                const float u = (float) std::tanh ((double) drive);
                state.outputs[lane][i] = channel.Step (u, w, taps[unit]);
            }
        }
    }
}

DualStereoFilterModule::UnitBuffers DualStereoFilterModule::GetUnitBuffers (const ModuleSlot& instance, int unit) noexcept
{
    if (unit < 0 || unit >= unitCount)
        return { SilentSamples(), SilentSamples() };
    const DualStereoFilterState& state = static_cast<const DualStereoFilterState&> (instance);
    return { state.outputs[2 * unit], state.outputs[2 * unit + 1] };
}

} // namespace NORVELL_VEXEL
