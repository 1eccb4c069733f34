/*
 * Shifts pitch by reading a circular buffer at speeds that differ from the write speed.
 * ProcessEffect steps the write index down by one per frame, stores the scaled mono sum there,
 * moves both read positions and lets ReadTaps blend two taps for each output. BuildWindow sets the
 * power-of-two length that the index masks rely on, so Init calls it before any block runs and
 * ProcessEffect calls it again when the latency word changes.
 */
#include "MDADetuneModule.h"

#include "EffectModule.h"
#include "MDADetuneWords.h"

#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/voice/VoiceDsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int frames = MDADetuneState::bufferFrames;

MDADetuneState& StateOf (ModuleSlot& instance) noexcept { return static_cast<MDADetuneState&> (instance); }

void BuildWindow (MDADetuneState& state, float latency) noexcept
{
    // Recorded even when the length stays the same, so ProcessEffect does not call again for the
    // same value.
    state.latency = latency;
    const int length = MDADetuneModule::GetWindowLength (latency);
    if (length == state.windowLength)
        return;
    state.windowLength = length;
    for (int i = 0; i < length; ++i)
        state.window[i] = 0.5f - 0.5f * std::cos (VoiceDsp::twoPi * (float) i / (float) length);
    // A shorter window would otherwise leave the indices outside it.
    state.writeIndex %= length;
    for (float& position : state.readPositions)
        position = std::fmod (position, (float) length);
}

float Wrap (float position, float length) noexcept
{
    if (position < 0.0f)
        position += length;
    // Tested separately because adding length to a tiny negative position can round to exactly
    // length, which must become 0.
    if (position >= length)
        position -= length;
    // Also brings a position that is not a number back into the window.
    return position >= 0.0f && position < length ? position : 0.0f;
}

/** Two taps half a window apart at read position p, crossfaded by the window
    at their distance from the write index. */
float ReadTaps (const MDADetuneState& state, float p) noexcept
{
    const int length = state.windowLength;
    const int mask = length - 1;
    auto tap = [&] (float position) {
        const int i = (int) position;
        const float t = position - (float) i;
        const float a = state.buffer[i & mask];
        const float b = state.buffer[(i + 1) & mask];
        // The write index runs downwards, so this is the sample's age. The window is 0 at age 0,
        // hiding the jump between newest and oldest samples, and the weights half a window apart
        // sum to 1.
        const int distance = (i - state.writeIndex) & mask;
        return (a + (b - a) * t) * state.window[distance];
    };
    const float half = (float) (length / 2);
    return tap (p) + tap (Wrap (p + half, (float) length));
}
} // namespace

ModuleKindFunctions MDADetuneModule::GetFunctions() noexcept
{
    MDADetuneState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (MDADetuneState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int MDADetuneModule::GetWindowLength (float latency) noexcept
{
    // Latency 0.5 gives 8 + int (2.45) = 10, a window of 1024 samples.
    const int exponent = std::clamp (8 + (int) std::clamp (4.9f * latency, 0.0f, 4.9f), 8, 12);
    return 1 << exponent;
}

int MDADetuneModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    MDADetuneState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    std::memset (state.buffer, 0, sizeof (state.buffer));
    state.writeIndex = 0;
    state.readPositions[0] = state.readPositions[1] = 0.0f;
    // No real window has length 0, so BuildWindow cannot return early here.
    state.windowLength = 0;
    BuildWindow (state, EffectModule::GetValues (state).GetFloat (MDADetuneWords::latency));
    return 0;
}

void MDADetuneModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                     int frameCount) noexcept
{
    MDADetuneState& state = StateOf (instance);
    const EffectOutputPair out = EffectModule::GetWritableOutputs (state);
    if (out.IsEmpty())
        return;

    using namespace MDADetuneWords;
    const ModuleStateWords values = EffectModule::GetValues (state);
    if (const float value = values.GetFloat (latency); value != state.latency)
        BuildWindow (state, value);
    const float r = values.GetFloat (detuneRatio);
    const float b = values.GetFloat (mix);
    const float c = values.GetFloat (output);
    // At b = 0.5 both gains are 0.75c; b = 0 leaves only dry and b = 1 only wet.
    const float wetIn = c * b * (2.0f - b);
    const float dry = c * (1.0f - b * b);
    // A ratio of 0 (or not a number) holds the first copy still rather than dividing by it.
    const float steps[2] { r > 0.0f ? -1.0f / r : 0.0f, -r };
    const float length = (float) state.windowLength;
    const int mask = state.windowLength - 1;

    for (int i = 0; i < frameCount; ++i)
    {
        const float left = inputs.left[i];
        const float right = inputs.right[i];
        state.writeIndex = (state.writeIndex - 1) & mask;
        // The wet gain is applied on writing, so samples already in the buffer keep the gain they
        // were stored with.
        state.buffer[state.writeIndex] = (left + right) * wetIn;
        for (int k = 0; k < 2; ++k)
            state.readPositions[k] = Wrap (state.readPositions[k] + steps[k], length);
        out.left[i] = ReadTaps (state, state.readPositions[0]) + left * dry;
        out.right[i] = ReadTaps (state, state.readPositions[1]) + right * dry;
    }
}

} // namespace NORVELL_VEXEL
