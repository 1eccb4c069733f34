/*
 * Runs the stereo plate reverb as an effect module. Init sets up the smoothers and gives the core
 * the float area behind the state; its result is kept in `ready`, which ProcessEffect passes on
 * when it asks for its outputs. ProcessEffect then feeds the core short chunks and adds the dry
 * signal to the wet pair it returns. Room size and wet level glide sample by sample, while the
 * remaining controls hold one value for the whole call.
 */
#include "PlateReverbModule.h"

#include <algorithm>

#include "EffectMemory.h"
#include "EffectModule.h"
#include "PlateReverbWords.h"

#include "VXD/modules/handlers/ModuleStateWords.h"

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
PlateReverbState& StateOf (ModuleSlot& instance) noexcept { return static_cast<PlateReverbState&> (instance); }

// The pointer is valid only because GetFunctions asks for `memoryFloats` floats on top of the
// state's own size; the two must change together.
float* MemoryOf (PlateReverbState& state) noexcept
{
    // The state's size is rounded to its alignment, so the floats after it are aligned too.
    return reinterpret_cast<float*> (&state + 1);
}

constexpr float drySquareScale = 1.5f;
} // namespace

ModuleKindFunctions PlateReverbModule::GetFunctions() noexcept
{
    // A temporary instance serves to measure, from real addresses, how many bytes lie between the
    // start of the state and its `ports` array.
    PlateReverbState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) (sizeof (PlateReverbState) + (size_t) memoryFloats * sizeof (float));
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int PlateReverbModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    PlateReverbState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    // The kind table lists one output, but the plate is stereo: its state has
    // both ports, and its slot binds the right one as well.
    state.outputCount = 2;
    if (float* left = EffectModule::GetWritableOutput (state, 0))
        std::memset (left, 0, EffectModule::blockFrames * sizeof (float));

    const float rate = EffectMemory::GetSampleRate (state);
    // The weight grows with the rate, so a glide lasts equally long at any rate: at 44100 Hz it is
    // 300 and each sample covers 1/301 of the remaining distance, at 88200 Hz it is 600 and each
    // covers 1/601.
    state.smoothing = 300.0f * rate / 44100.0f;
    state.smoothingShare = 1.0f / (state.smoothing + 1.0f);
    // The room and the wet level start where their knobs stand.
    const ModuleStateWords values = EffectModule::GetValues (state);
    state.smoothedRoom = values.GetFloat (PlateReverbWords::roomSize);
    state.smoothedWet = values.GetFloat (PlateReverbWords::wet);
    state.ready = state.core.Init (rate, MemoryOf (state), memoryFloats, &globals);
    return state.ready ? 0 : -1;
}

void PlateReverbModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                       int frameCount) noexcept
{
    PlateReverbState& state = StateOf (instance);
    const EffectOutputPair out = EffectMemory::GetOutputsIfReady (state, state.ready, noOutputs, inputs, frameCount);
    if (out.IsEmpty())
        return;

    using namespace PlateReverbWords;
    const ModuleStateWords values = EffectModule::GetValues (state);
    PlateReverbControls controls;
    controls.preDelay = values.GetFloat (preDelay);
    controls.lowCut = values.GetFloat (lowCut);
    controls.highCut = values.GetFloat (highCut);
    controls.damp = values.GetFloat (damp);
    controls.stereo = values.GetFloat (stereo);
    const float roomTarget = values.GetFloat (roomSize);
    const float wetTarget = values.GetFloat (wet);
    // The knob is squared, so its lower half acts gently: 0.5 gives 1.5 x 0.25 = 0.375, full dry
    // gives 1.5.
    const float dryGain = drySquareScale * values.GetFloat (dry) * values.GetFloat (dry);

    for (int first = 0; first < frameCount; first += PlateReverbCore::maximumBlock)
    {
        // The core's limit of 32 samples sets the chunk: 100 frames go as 32, 32, 32 and 4.
        const int count = std::min (frameCount - first, (int) PlateReverbCore::maximumBlock);
        // Read before writing: an output may be the buffer an input is read from.
        float left[PlateReverbCore::maximumBlock], right[PlateReverbCore::maximumBlock];
        float rooms[PlateReverbCore::maximumBlock], wets[PlateReverbCore::maximumBlock];
        for (int i = 0; i < count; ++i)
        {
            left[i] = inputs.left[first + i];
            right[i] = inputs.right[first + i];
            // Both smoothed values live in the state, so a glide carries on across chunks and
            // calls without a step.
            state.smoothedRoom = (state.smoothing * state.smoothedRoom + roomTarget) * state.smoothingShare;
            state.smoothedWet = (state.smoothing * state.smoothedWet + wetTarget) * state.smoothingShare;
            rooms[i] = state.smoothedRoom;
            wets[i] = state.smoothedWet;
        }
        float wetLeft[PlateReverbCore::maximumBlock], wetRight[PlateReverbCore::maximumBlock];
        state.core.Process (left, right, rooms, wets, controls, wetLeft, wetRight, count);
        for (int i = 0; i < count; ++i)
        {
            out.left[first + i] = wetLeft[i] + left[i] * dryGain;
            out.right[first + i] = wetRight[i] + right[i] * dryGain;
        }
    }
}

} // namespace NORVELL_VEXEL
