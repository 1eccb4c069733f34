/*
 * Lowers the sample rate and the resolution of a stereo pair. ProcessEffect runs a sample-and-hold
 * whose counter both channels share, turns the held values into linear ramps and sends those
 * through Reduce, which quantises them. Counter and ramps live in BitCrusherState and carry on
 * from block to block, so Init has to clear them before the first block.
 */
#include "BitCrusherModule.h"

#include "BitCrusherWords.h"
#include "EffectModule.h"

#include "VXD/modules/SilenceScan.h"
#include "VXD/modules/filters/LadderMath.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
BitCrusherState& StateOf (ModuleSlot& instance) noexcept { return static_cast<BitCrusherState&> (instance); }

// True when no ramp is left to play out. Without this test, silent input would cut off a ramp that
// is still on its way to zero. The counter is left out because it holds no signal.
bool IsAtRest (const BitCrusherState& s) noexcept
{
    for (int c = 0; c < 2; ++c)
        if (s.previous[c] != 0.0f || s.held[c] != 0.0f || s.running[c] != 0.0f || s.slopes[c] != 0.0f)
            return false;
    return true;
}
} // namespace

ModuleKindFunctions BitCrusherModule::GetFunctions() noexcept
{
    // The probe serves only to measure how far the port table lies from the start of the state.
    BitCrusherState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (BitCrusherState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int BitCrusherModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    BitCrusherState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    state.holdCounter = 0;
    for (int c = 0; c < 2; ++c)
        state.previous[c] = state.held[c] = state.running[c] = state.slopes[c] = 0.0f;
    return 0;
}

int BitCrusherModule::HoldLength (int hold) noexcept
{
    // The clamp keeps the result at 1 or more, which the division by the length in ProcessEffect
    // needs: hold 0 gives 1, hold 5 gives 0.5 x 80 + 1 = 41.
    const float h = (float) ParameterWord::Clamp (hold, 0, maxHold);
    return (int) ((1.0f - (1.0f - 0.1f * h)) * 80.0f + 1.0f);
}

float BitCrusherModule::Reduce (float y, int bits) noexcept
{
    const float c = (float) ParameterWord::Clamp (bits, 1, maxBits) / 16.0f;
    // At 16 bits c is 1, so the soft-clipped part drops out and there are 65544 levels; at 1 bit
    // the steps are 1/10 wide. The cast to int cuts toward zero, so small values of either sign
    // become zero.
    const float levels = std::ldexp (1.0f, (int) (16.0f * c)) + 8.0f;
    return (float) (int) ((y * c + TanhSoftClip (3.0f * y) * (1.0f - c) * 0.3f) * levels) / levels;
}

void BitCrusherModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                      int frameCount) noexcept
{
    BitCrusherState& state = StateOf (instance);
    float* out[2] = { EffectModule::GetWritableOutput (state, 0), EffectModule::GetWritableOutput (state, 1) };
    const float* in[2] = { inputs.left, inputs.right };
    const ModuleStateWords values = EffectModule::GetValues (state);
    const int length = HoldLength (values.GetInt (BitCrusherWords::downsample));
    const int bits = values.GetInt (BitCrusherWords::bitDepth);

    // Silence held at rest stays silence (a zero quantises to zero); only the counter runs on.
    if (IsAtRest (state) && SilenceScan::IsZero (in[0], frameCount) && SilenceScan::IsZero (in[1], frameCount))
    {
        for (int i = 0; i < frameCount; ++i)
            if (++state.holdCounter > length)
                state.holdCounter -= length;
        for (float* channel : out)
            if (channel != nullptr)
                for (int i = 0; i < frameCount; ++i)
                    channel[i] = 0.0f;
        return;
    }

    // Both inputs are read in full before an output is written, so an output may share its buffer
    // with an input. frameCount must not exceed blockFrames.
    float block[2][EffectModule::blockFrames];
    for (int i = 0; i < frameCount; ++i)
    {
        // From a cleared state with a length of 41, the first pair is taken at frame 41 and its
        // ramp arrives at frame 82, just as the next pair is taken.
        if (++state.holdCounter > length)
        {
            state.holdCounter -= length;
            for (int c = 0; c < 2; ++c)
            {
                state.previous[c] = state.held[c];
                state.held[c] = in[c][i];
                // Each ramp starts from the point it leaves, so rounding never piles up across holds.
                state.running[c] = state.previous[c];
                state.slopes[c] = (state.held[c] - state.previous[c]) / (float) length;
            }
        }
        for (int c = 0; c < 2; ++c)
        {
            block[c][i] = state.running[c];
            state.running[c] += state.slopes[c];
        }
    }
    for (int c = 0; c < 2; ++c)
        if (out[c] != nullptr)
            for (int i = 0; i < frameCount; ++i)
                out[c][i] = Reduce (block[c][i], bits);
}

} // namespace NORVELL_VEXEL
