/*
 * Runs a stereo reverb in which each side is low-passed and sent through four allpass delay lines
 * in series, the output being the average of the four stages. Init binds the lines and marks the
 * state ready; ProcessEffect then writes zeros for the first 16384 samples before it lets sound
 * in. Delay lengths and allpass coefficient both follow the feedback word, and the eight lines
 * share one write position, advanced at the end of each block.
 */
#include "ReverbModule.h"

#include "EffectMemory.h"
#include "EffectModule.h"
#include "ReverbWords.h"

#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/runtime/DelayMemoryPool.h"
#include "VXD/modules/voice/VoiceDsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// In samples, the left side's four lines first and then the right's. They hold until clearing
// ends, when ProcessEffect starts to set the delays from delayFactors.
constexpr int initialDelays[ReverbState::lineCount] { 5720, 2468, 1431, 425, 5842, 2541, 1445, 460 };
// Multiplied by feedback + 0.2. At the largest feedback the parameter gives, 0.95, the longest
// delay is 1.15 x 6900 = 7935 samples, still inside a short line of 8192 frames.
constexpr float delayFactors[ReverbState::lineCount] { 600, 2800, 4200, 6900, 720, 2890, 4120, 6720 };
constexpr int linesPerSide = ReverbState::lineCount / 2;
constexpr float fadeStep = 1.0f / 192.0f;
constexpr int32_t clearingFrames = 16384;
constexpr int readOffset = 2;

ReverbState& StateOf (ModuleSlot& instance) noexcept { return static_cast<ReverbState&> (instance); }

// The ready flag falls together with the lines, so that a block cannot run on memory already given
// back.
void ReleaseLines (ReverbState& state) noexcept
{
    EffectMemory::ReleaseLines (state.lines);
    state.ready = false;
}
} // namespace

ModuleKindFunctions ReverbModule::GetFunctions() noexcept
{
    // The port table's offset is measured on a real object, because offsetof is not guaranteed for
    // a type whose data members are spread over a base and a derived struct.
    ReverbState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &EffectModule::DispatchVoicePath<&ProcessEffect, true>;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.release = &Release;
    functions.stateSize = (uint32_t) sizeof (ReverbState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int ReverbModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    ReverbState& state = StateOf (instance);
    // Lines still held from an earlier Init go back first. This also clears ready, which stays
    // false if the binding below fails.
    ReleaseLines (state);
    state.Attach (record, voice, kind, &globals);
    state.fade = 0.0f;
    state.clearing = true;
    state.sampleCounter = 0;
    state.leftFilter = state.rightFilter = 0.0f;
    // Every delay it asks for stays below the short line's 8192 frames.
    if (! EffectMemory::BindLines (state.lines, state, DelayMemoryPool::lineTypeShort, fillLength))
        return -1;
    for (int k = 0; k < ReverbState::lineCount; ++k)
        *state.lines[k].GetDelay() = initialDelays[k];
    state.ready = true;
    return 0;
}

void ReverbModule::Release (ModuleSlot& instance) noexcept
{
    ReleaseLines (StateOf (instance));
}

void ReverbModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                  int frameCount) noexcept
{
    ReverbState& state = StateOf (instance);
    const EffectOutputPair out = EffectMemory::GetOutputsIfReady (state, state.ready, noOutputs, inputs, frameCount);
    if (out.IsEmpty())
        return;

    float left[EffectModule::blockFrames], right[EffectModule::blockFrames];
    for (int i = 0; i < frameCount; ++i)
    {
        left[i] = inputs.left[i] * state.fade;
        right[i] = inputs.right[i] * state.fade;
        if (state.fade < 1.0f)
            state.fade = std::min (1.0f, state.fade + fadeStep);
    }

    // The lines may still hold old samples, so zeros are written for 16384 frames, twice the
    // length of a short line, before anything is read from them.
    if (state.clearing)
    {
        for (DelayLineAccessor& line : state.lines)
            std::memset (line.GetWriteStaging(), 0, DelayMemoryPool::writeStagingFrames * sizeof (float));
        std::memset (out.left, 0, (size_t) frameCount * sizeof (float));
        std::memset (out.right, 0, (size_t) frameCount * sizeof (float));
    }
    else
    {
        const ModuleStateWords values = EffectModule::GetValues (state);
        const float feedback = values.GetFloat (ReverbWords::feedback1);
        // With feedback 0.5, f is 0.7 and the first left line is about 420 samples long, while the
        // allpass coefficient t below becomes 0.5.
        const float f = feedback + 0.2f;
        for (int k = 0; k < ReverbState::lineCount; ++k)
            *state.lines[k].GetDelay() = (int32_t) (f * delayFactors[k]);
        const float rate = EffectMemory::GetSampleRate (state);
        const float damping = std::clamp (values.GetFloat (ReverbWords::damping1), 0.0f, 0.49f * rate);
        // One-pole coefficient for a -3 dB point at the damping frequency. As w is at least 1, the
        // root is real; 0 Hz gives m = 1, which freezes the filter, and higher frequencies give a
        // smaller m.
        const float w = 2.0f - std::cos (VoiceDsp::twoPi * damping / rate);
        const float m = w - std::sqrt (w * w - 1.0f);
        const float t = 0.2f * feedback + 0.4f;

        for (int j = 0; j < frameCount; ++j)
        {
            // Equals m x old state + (1 - m) x input, where the input is this side plus a tenth of
            // the other.
            state.leftFilter = (state.leftFilter - (0.1f * right[j] + left[j])) * m + (0.1f * right[j] + left[j]);
            state.rightFilter = (state.rightFilter - (0.1f * left[j] + right[j])) * m + (0.1f * left[j] + right[j]);
            float sums[2] {};
            const float feeds[2] { state.leftFilter, state.rightFilter };
            for (int side = 0; side < 2; ++side)
            {
                float x = feeds[side];
                for (int s = 0; s < linesPerSide; ++s)
                {
                    DelayLineAccessor& line = state.lines[side * linesPerSide + s];
                    const float d = line.GetReadStaging()[j + readOffset];
                    // Allpass step: v goes into the line and v x t + d comes out, feeding the next
                    // stage and the side's sum. It is stable only while t stays below 1; feedback
                    // up to 0.95 gives at most 0.59.
                    const float v = x - t * d;
                    line.GetWriteStaging()[j] = v;
                    x = v * t + d;
                    sums[side] += x;
                }
            }
            out.left[j] = 0.25f * sums[0];
            out.right[j] = 0.25f * sums[1];
        }
    }

    state.sampleCounter += frameCount;
    // The counter wraps at 16384 and doubles as the write position, so the first wrap is also what
    // ends the clearing.
    if (state.sampleCounter > clearingFrames - 1)
    {
        state.sampleCounter = 0;
        state.clearing = false;
    }
    for (DelayLineAccessor& line : state.lines)
        *line.GetWritePosition() = state.sampleCounter;
}

} // namespace NORVELL_VEXEL
