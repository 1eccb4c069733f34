#include "StereoFilterModule.h"

#include "FilterCutoffLaws.h"
#include "LadderMath.h"
#include "LadderTapTable.h"
#include "StereoFilterWords.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/DenormalGuard.h"
#include "VXD/modules/SilenceScan.h"
#include "VXD/modules/curves/PitchTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int blockFrames = PortBuffer::blockFrames;
constexpr float twoPi = 6.2831855f;
constexpr float fallbackRate = 44100.0f;

// Per-block smoothing of cutoff and resonance, per-sample moves of fade and resonance.
constexpr float cutoffSmoothing = 0.040369648f;
constexpr float followerGlide = 0.96f;
constexpr float modulationGlide = 0.95f;
constexpr float resonanceSmoothing = 0.9443697f;
constexpr float sampleMove = 0.05f;
constexpr float driftRate = 0.04f;  // Hz
constexpr float driftDepth = 0.2f;  // Hz per radian
constexpr float modulationSemitones = 192.0f;
constexpr float resonanceModulationScale = 4.0f;
constexpr float fadeFloor = 1e-10f;

StereoFilterState& StateOf (ModuleSlot& instance) noexcept { return static_cast<StereoFilterState&> (instance); }

ModuleStateWords ValuesOf (const ModuleSlot& instance) noexcept
{
    return instance.record != nullptr ? ModuleStateWords (*instance.record) : ModuleStateWords();
}

float RateOf (const ModuleSlot& instance) noexcept
{
    return instance.globals != nullptr && instance.globals->sampleRate > 0.0f ? instance.globals->sampleRate : fallbackRate;
}

/** A buffer the filter may write: not missing and not one of the shared silent buffers. */
float* Writable (PortBuffer* buffer) noexcept
{
    return buffer != nullptr && ! IsSilentBuffer (buffer) ? buffer->values : nullptr;
}

/** What every sample of a block shares. */
struct BlockValues
{
    const float* taps;
    float previousW;
    float step;         // (W - W_prev) / 32
    float compensation;
    float target;       // the resonance the two-channel form moves to per sample
    float level;
    bool bypassed;
};

/** A ladder channel held in named locals for the length of a block, so the
    compiler keeps each value in a register of its own (a copy of the struct
    was packed and unpacked on the sample's critical path). The arithmetic is
    LadderChannel::Step's, operation for operation. */
struct LadderRegisters
{
    float in0, in1, in2, in3;
    float s0, s1, s2, s3;
    float feedback;
    float t0, t1, t2, t3, t4;

    LadderRegisters (const LadderChannel& c, const float* taps) noexcept
        : in0 (c.stageInputs[0]), in1 (c.stageInputs[1]), in2 (c.stageInputs[2]), in3 (c.stageInputs[3]),
          s0 (c.stages[0]), s1 (c.stages[1]), s2 (c.stages[2]), s3 (c.stages[3]), feedback (c.feedback),
          t0 (taps[0]), t1 (taps[1]), t2 (taps[2]), t3 (taps[3]), t4 (taps[4])
    {
    }

    void StoreTo (LadderChannel& c) const noexcept
    {
        c.stageInputs[0] = in0;
        c.stageInputs[1] = in1;
        c.stageInputs[2] = in2;
        c.stageInputs[3] = in3;
        c.stages[0] = s0;
        c.stages[1] = s1;
        c.stages[2] = s2;
        c.stages[3] = s3;
        c.feedback = feedback;
    }

    static float Stage (float x, float& input, float& stage, float w) noexcept
    {
        const float z = 0.7692308f * x + 0.230769231f * input;
        stage = stage + w * (z - stage);
        input = x;
        return stage;
    }

    float Step (float u, float w) noexcept
    {
        float x = Stage (u, in0, s0, w);
        x = Stage (x, in1, s1, w);
        x = Stage (x, in2, s2, w);
        Stage (x, in3, s3, w);
        feedback = 0.9f * s3;
        return t0 * u + t1 * s0 + t2 * s1 + t3 * s2 + t4 * s3;
    }
};

float Sample (LadderRegisters& channel, float input, float resonance, float w, const BlockValues& block) noexcept
{
    const float dry = 0.5f * input;
    const float u = TanhSoftClip (dry - resonance * channel.feedback * block.compensation);
    return channel.Step (u, w);
}

/** True when every bit of the values is 0 (a -0.0 is not, so that the skips below stay exact). */
bool AllZeroBits (const float* values, int count) noexcept
{
    if (count % 4 == 0)
        return SilenceScan::HasOnlyZeroBits (values, count);
    uint32_t bits = 0;
    for (int i = 0; i < count; ++i)
    {
        uint32_t word;
        std::memcpy (&word, values + i, sizeof (word));
        bits |= word;
    }
    return bits == 0;
}

bool IsAtRest (const LadderChannel& channel) noexcept
{
    return AllZeroBits (channel.stageInputs, LadderChannel::stageCount) && AllZeroBits (channel.stages, LadderChannel::stageCount)
        && AllZeroBits (&channel.feedback, 1);
}

/** A ladder at rest fed zeros stays at rest, and each sample's filtered value
    is the same: this one (the taps' signs decide whether it is +0 or -0). */
float RestingSample (const BlockValues& block) noexcept
{
    LadderChannel resting;
    return resting.Step (0.0f, 0.0f, block.taps);
}

void RunBothChannels (StereoFilterState& state, const float* in[2], float* out[2], const BlockValues& block) noexcept
{
    // At rest and fed zeros, the ladder's work is known: only the fade and the
    // resonance move, and the mix of the outputs is computed as always.
    const bool resting = IsAtRest (state.channels[0]) && IsAtRest (state.channels[1]) && AllZeroBits (in[0], blockFrames)
                      && AllZeroBits (in[1], blockFrames);
    const float restingSample = resting ? RestingSample (block) : 0.0f;
    LadderRegisters channels[2] = { LadderRegisters (state.channels[0], block.taps), LadderRegisters (state.channels[1], block.taps) };
    float fade = state.bypassFade;
    float resonance = state.resonance;
    for (int i = 0; i < blockFrames; ++i)
    {
        const float w = block.previousW + (float) i * block.step;
        if (block.bypassed)
        {
            fade = DenormalGuard (fade - sampleMove * fade);
            if (fade < fadeFloor)
                fade = 0.0f;
        }
        else
        {
            fade = fade + sampleMove * (1.0f - fade);
        }
        resonance = resonance + sampleMove * (block.target - resonance);

        for (int c = 0; c < 2; ++c)
        {
            const float dry = 0.5f * in[c][i];
            const float filtered = resting ? restingSample : Sample (channels[c], in[c][i], resonance, w, block);
            out[c][i] = DenormalGuard (filtered * block.level * fade) + DenormalGuard (dry * (1.0f - fade));
        }
    }
    channels[0].StoreTo (state.channels[0]);
    channels[1].StoreTo (state.channels[1]);
    state.bypassFade = fade;
    state.resonance = resonance;
}

void RunOneChannel (StereoFilterState& state, int c, const float* in, float* out, const BlockValues& block) noexcept
{
    const bool resting = IsAtRest (state.channels[c]) && AllZeroBits (in, blockFrames);
    const float restingSample = resting ? RestingSample (block) : 0.0f;
    LadderRegisters channel (state.channels[c], block.taps);
    const float resonance = state.resonance;
    float fade = state.bypassFade;
    for (int i = 0; i < blockFrames; ++i)
    {
        const float w = block.previousW + (float) i * block.step;
        if (block.bypassed)
            fade = fade - sampleMove * fade;
        else
            fade = fade + sampleMove * (1.0f - fade);

        const float dry = 0.5f * in[i];
        const float filtered = resting ? restingSample : Sample (channel, in[i], resonance, w, block);
        out[i] = filtered * block.level * fade + dry * (1.0f - fade);
    }
    channel.StoreTo (state.channels[c]);
    state.bypassFade = fade;
}
} // namespace

ModuleKindFunctions StereoFilterModule::GetFunctions() noexcept
{
    StereoFilterState probe;
    ModuleKindFunctions functions;
    functions.init = &StereoFilterModule::Init;
    functions.voice = &StereoFilterModule::Process;
    functions.stateSize = (uint32_t) sizeof (StereoFilterState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

float StereoFilterModule::ComputeCutoff (const ModuleStateWords& values) noexcept
{
    return FilterCutoffLaws::StereoFilterCutoff (values.GetFloat (StereoFilterWords::frequency));
}

float StereoFilterModule::ComputeResonance (const ModuleStateWords& values) noexcept
{
    return FilterCutoffLaws::StereoFilterResonance (values.GetInt (StereoFilterWords::type),
                                                    values.GetFloat (StereoFilterWords::resonance));
}

int StereoFilterModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    StereoFilterState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    const ModuleStateWords values = ValuesOf (state);
    state.smoothedCutoff = ComputeCutoff (values);
    state.resonance = ComputeResonance (values);
    if ((state.flags & ModuleSlot::keepStateFlag) == 0)
    {
        for (LadderChannel& channel : state.channels)
            channel.Clear();
        state.previousCoefficient = 0.0f;
        state.smoothedModulation = 0.0f;
        state.driftPhase = 0.0f;
    }
    state.bypassFade = 1.0f;
    state.firstBlock = 1;
    return 0;
}

void StereoFilterModule::Process (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                                  PortBuffer* const* sources, const uint8_t* inputCounts) noexcept
{
    float* out[2] = { Writable (instance.GetOutput (0)), Writable (instance.GetOutput (1)) };
    if (out[0] == nullptr && out[1] == nullptr)
    {
        if (instance.globals != nullptr && instance.globals->fatalError != nullptr)
            instance.globals->fatalError->Raise (noOutputs);
        return;
    }
    if (inputCounts == nullptr)
    {
        for (float* channel : out)
            if (channel != nullptr)
                std::memset (channel, 0, blockFrames * sizeof (float));
        return;
    }

    // The sources come input by input: the left input's, then the right input's, then the modulations'.
    const int leftCount = inputCounts[leftInput];
    const int rightCount = inputCounts[rightInput];
    StereoFilterInputs inputs;
    if (sources != nullptr)
    {
        if (leftCount > 0 && sources[0] != nullptr)
            inputs.left = sources[0]->values;
        if (rightCount > 0 && sources[leftCount] != nullptr)
            inputs.right = sources[leftCount]->values;
    }

    float sums[3][4];
    const int audioConnections = leftCount + rightCount;
    instance.SumModulationInputs (firstConnection != nullptr ? firstConnection + audioConnections : nullptr,
                                  sources != nullptr ? sources + audioConnections : nullptr,
                                  inputCounts + cutoffInput, 3, sums);
    inputs.cutoffModulation = sums[0][0];
    inputs.resonanceModulation = sums[1][0];
    inputs.level = inputCounts[levelInput] > 0 ? sums[2][0] : 1.0f;
    ProcessBlock (instance, inputs);
}

void StereoFilterModule::ProcessBlock (ModuleSlot& instance, const StereoFilterInputs& inputs) noexcept
{
    StereoFilterState& state = StateOf (instance);
    const ModuleStateWords values = ValuesOf (state);
    const float rate = RateOf (state);

    state.smoothedCutoff = state.smoothedCutoff + (ComputeCutoff (values) - state.smoothedCutoff) * cutoffSmoothing;

    state.driftPhase = state.driftPhase + twoPi * driftRate * (float) blockFrames / rate;
    state.driftPhase = state.driftPhase - twoPi * std::trunc (state.driftPhase / twoPi);

    if (state.firstBlock != 0)
    {
        state.cutoffFollower = state.smoothedCutoff;
        state.smoothedModulation = inputs.cutoffModulation;
    }
    else
    {
        state.cutoffFollower = state.cutoffFollower - (state.cutoffFollower - state.smoothedCutoff) * followerGlide;
        state.smoothedModulation = state.smoothedModulation - (state.smoothedModulation - inputs.cutoffModulation) * modulationGlide;
    }

    const float cutoff = std::clamp (SemitoneToRatio120 (state.smoothedModulation * modulationSemitones) * state.cutoffFollower
                                         + state.driftPhase * driftDepth,
                                     LadderChannel::minimumCutoff, LadderChannel::maximumCutoff);

    const float target = inputs.resonanceModulation * resonanceModulationScale + ComputeResonance (values);
    state.resonance = std::clamp (state.resonance - (state.resonance - target) * resonanceSmoothing,
                                  LadderChannel::minimumResonance, LadderChannel::maximumResonance);

    const float coefficient = LadderChannel::ComputeCoefficient (cutoff, rate);
    BlockValues block;
    block.taps = LadderTapTable::GetRow (values.GetInt (StereoFilterWords::type));
    block.previousW = state.previousCoefficient;
    block.step = (coefficient - state.previousCoefficient) / (float) blockFrames;
    block.compensation = LadderChannel::ComputeCompensation (cutoff);
    block.target = target;
    block.level = inputs.level;
    block.bypassed = values.GetInt (StereoFilterWords::bypass) != 0;

    const float* in[2] = { inputs.left != nullptr ? inputs.left : SilentSamples(),
                           inputs.right != nullptr ? inputs.right : SilentSamples() };
    float* out[2] = { Writable (state.GetOutput (0)), Writable (state.GetOutput (1)) };
    if (out[0] != nullptr && out[1] != nullptr)
        RunBothChannels (state, in, out, block);
    else if (out[0] != nullptr)
        RunOneChannel (state, 0, in[0], out[0], block);
    else if (out[1] != nullptr)
        RunOneChannel (state, 1, in[1], out[1], block);

    state.previousCoefficient = coefficient;
    state.firstBlock = 0;
}

} // namespace NORVELL_VEXEL
