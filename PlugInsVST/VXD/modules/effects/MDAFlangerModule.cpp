/*
 * Delays each channel by a length that one shared LFO sweeps, and feeds the delayed sample back
 * through LimitFeedback. Init clears the buffers, index, LFO and feedback; ProcessEffect reads the
 * value words once a block and carries that state from block to block. Both channels use the same
 * index and delay but their own buffer and feedback sample.
 */
#include "MDAFlangerModule.h"

#include "EffectMemory.h"
#include "EffectModule.h"
#include "FeedbackLimit.h"
#include "MDAFlangerWords.h"

#include "VXD/modules/handlers/ModuleStateWords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int frames = MDAFlangerState::bufferFrames;
// Wrapping by mask works because the buffer length is a power of two: -1 & 2047 is 2047.
constexpr int mask = frames - 1;
constexpr float longestSweep = 2000.0f;
constexpr float stillRate = 0.01f;
constexpr float clearLevel = 1e-10f;

MDAFlangerState& StateOf (ModuleSlot& instance) noexcept { return static_cast<MDAFlangerState&> (instance); }
} // namespace

ModuleKindFunctions MDAFlangerModule::GetFunctions() noexcept
{
    MDAFlangerState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (MDAFlangerState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int MDAFlangerModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    MDAFlangerState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    std::memset (state.buffers, 0, sizeof (state.buffers));
    state.writeIndex = 0;
    state.lfo = 0.0f;
    state.feedback[0] = state.feedback[1] = 0.0f;
    return 0;
}

void MDAFlangerModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                      int frameCount) noexcept
{
    MDAFlangerState& state = StateOf (instance);
    float* out[2] = { EffectModule::GetWritableOutput (state, 0), EffectModule::GetWritableOutput (state, 1) };
    if (out[0] == nullptr || out[1] == nullptr)
        return;

    using namespace MDAFlangerWords;
    const ModuleStateWords values = EffectModule::GetValues (state);
    const float speed = values.GetFloat (rate);
    float step = std::pow (10.0f, 3.0f * speed - 2.0f) * 2.0f / EffectMemory::GetSampleRate (state);
    const float c = longestSweep * values.GetFloat (depth) * values.GetFloat (depth);
    // The sweep runs from dem to c: depth 0.5 and delay 0.25 give c = 500, dem = 375 and dep =
    // 125, so 375 to 500 samples.
    const float dem = c - values.GetFloat (delay) * c;
    const float dep = c - dem;
    const float fb = 1.9f * values.GetFloat (feedback) - 0.95f;
    // Too slow a rate, or one that is not a number, parks the LFO at 0, where the delay rests at
    // c.
    if (! (speed >= stillRate))
    {
        step = 0.0f;
        state.lfo = 0.0f;
    }

    const float* in[2] = { inputs.left, inputs.right };
    for (int i = 0; i < frameCount; ++i)
    {
        state.lfo += step;
        if (state.lfo > 1.0f)
            state.lfo -= 2.0f;
        state.writeIndex = (state.writeIndex - 1) & mask;
        // The parabola is 0 at lfo = -1 and 1, and 1 at lfo = 0, so the wrap from 1 to -1 causes
        // no jump. The upper limit leaves room for the second interpolation point.
        const float d = std::clamp (dem + dep * (1.0f - state.lfo * state.lfo), 0.0f, (float) (frames - 2));
        const int whole = (int) d;
        const float t = d - (float) whole;
        for (int ch = 0; ch < 2; ++ch)
        {
            float* buffer = state.buffers[ch];
            // Written before the read, so a delay of 0 returns the sample just stored.
            buffer[state.writeIndex] = LimitFeedback (in[ch][i] + fb * state.feedback[ch]);
            const float a = buffer[(state.writeIndex + whole) & mask];
            const float b = buffer[(state.writeIndex + whole + 1) & mask];
            const float delayed = a + (b - a) * t;
            state.feedback[ch] = delayed;
            out[ch][i] = -delayed;
        }
    }
    if (std::fabs (state.feedback[0]) <= clearLevel)
        state.feedback[0] = state.feedback[1] = 0.0f;
}

} // namespace NORVELL_VEXEL
