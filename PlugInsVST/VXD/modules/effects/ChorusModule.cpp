/*
 * Thickens a stereo signal with four delayed voices whose delays keep moving. Once per block
 * ProcessEffect smooths the base delay and has NextDelays pick a new delay for each voice; then,
 * sample by sample, it glides to that delay, reads each line's staging window and writes input
 * plus feedback back. The delay and write position stored in the lines at the end of a block
 * decide which window the next block reads, so the two blocks must agree on them. Init binds the
 * lines and sets the ready flag, and Release undoes both.
 */
#include "ChorusModule.h"

#include "VXD/modules/runtime/EngineBlock.h"
#include "ChorusWords.h"
#include "EffectMemory.h"
#include "EffectModule.h"
#include "FeedbackLimit.h"
#include "TempoSync.h"

#include "VXD/modules/DenormalGuard.h"
#include "VXD/modules/filters/LadderMath.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/runtime/DelayMemoryPool.h"
#include "VXD/modules/voice/VoiceDsp.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int voices = ChorusState::voiceCount;
constexpr int lineFrames = DelayMemoryPool::shortLineFrames;
constexpr int window = DelayMemoryPool::readStagingFrames;
// The seeds differ so that the four noise sequences do not start in step.
constexpr uint32_t seeds[voices] { 1000000, 2000000, 3000000, 4000000 };
constexpr float pi = VoiceDsp::pi;
constexpr float twoPi = VoiceDsp::twoPi;
// The share of the remaining distance that the base delay covers per block: a knob jump from 230
// to 330 moves it by 0.5 in the first block.
constexpr float baseSmoothing = 0.005f;
constexpr float spreadScale = 0.85f;
constexpr float sweep = 140.0f;
constexpr int blockFrames = EngineBlock::frames;
/** The feedback knob's top: one trip round a voice's line stays below unity gain. */
constexpr float highestFeedback = 0.98f;

ChorusState& StateOf (ModuleSlot& instance) noexcept { return static_cast<ChorusState&> (instance); }

// The ready flag falls together with the lines, because ProcessEffect goes by it when it asks for
// its outputs.
void ReleaseLines (ChorusState& state) noexcept
{
    EffectMemory::ReleaseLines (state.lines);
    state.ready = false;
}

/** The four-point read of a fractional delay, t the fraction past x2 toward the older x1. */
float CatmullRom (float x0, float x1, float x2, float x3, float t) noexcept
{
    x0 = DenormalGuard (x0);
    x1 = DenormalGuard (x1);
    x2 = DenormalGuard (x2);
    x3 = DenormalGuard (x3);
    // A cubic in t that gives exactly x2 at t = 0 and x1 at t = 1, so a gliding delay crosses from
    // one sample to the next without a step.
    return ((((x0 - x3) * 0.5f + (x2 - x1) * 1.5f) * t + (2.0f * x1 + x3 - (2.5f * x2 + 0.5f * x0))) * t + (x1 - x3) * 0.5f) * t + x2;
}

/** The line read at `delay` samples for output sample j of this block, from the
    window the engine filled for the delay stored after the previous block. */
float ReadVoice (const DelayLineAccessor& line, int j, int storedDelay, float delay) noexcept
{
    const float whole = std::floor (delay);
    const float t = delay - whole;
    // A longer delay means a lower, older index. With j = 10, a stored delay of 230 and a delay of
    // 232.25, at is 10 and the result lies a quarter of the way from s[10] to s[9]. The clamp
    // keeps all four reads, at - 2 to at + 1, inside the window even when the delay moves faster
    // than the window allows.
    const int at = std::clamp (j + 2 + storedDelay - (int) whole, 2, window - 2);
    const float* s = line.GetReadStaging();
    return CatmullRom (s[at - 2], s[at - 1], s[at], s[at + 1], t);
}

/** This block's delay of each voice (each voice then glides to it from its last one). */
void NextDelays (ChorusState& state, const ModuleStateWords& values, float lfoRate, float period) noexcept
{
    using namespace ChorusWords;
    const float depth = values.GetFloat (ChorusWords::depth);
    const float e = values.GetFloat (spread) * spreadScale;
    if (values.GetInt (shape) != 0)
    {
        // A higher rate opens the noise filter further. The added 0.1 keeps the tangent above zero
        // at a rate of 0, where the division would otherwise fail.
        const float k = 1.0f / std::tan ((2.0f * lfoRate + 0.1f) * 15.0f * pi * period);
        float first = 0.0f;
        for (int v = 0; v < voices; ++v)
        {
            // Each voice draws one noise sample per block, so its generator and filter advance at
            // block rate and not at sample rate.
            const float y = state.noiseFilter[v].Step (VoiceDsp::NoiseSample (state.noise[v]), k);
            const float o = TanhSoftClip (depth * 100.0f * y) * sweep;
            // Voices 1 to 3 are pulled toward voice 0: at e = 0 they all share its delay, at e =
            // 0.85 they keep 85% of their own. Voice 0 must come first, and its value is taken
            // before the lower limit is applied.
            float d = v == 0 ? o + state.baseDelay : (o + state.baseDelay) * e + (1.0f - e) * first;
            if (v == 0)
                first = d;
            state.delay[v] = std::max (d, ChorusModule::shortestNoiseDelay);
        }
        return;
    }
    // Voices 0 and 2 on the left are a quarter turn apart, and the right pair is the same pair
    // shifted by e x pi. With no spread, both sides therefore sweep alike.
    const float offsets[voices] { 0.0f, e * pi, pi * 0.5f, e * pi + pi * 0.5f };
    for (int v = 0; v < voices; ++v)
    {
        // The second sine runs eight times as fast at a tenth of the height, so a depth of 0.75
        // swings the delay by at most 0.75 x 140 x 1.1 = 115.5 samples to either side.
        const float d = depth * sweep * (0.1f * std::sin (state.phaseB + offsets[v]) + std::sin (state.phaseA + offsets[v]))
                      + state.baseDelay;
        state.delay[v] = std::max (d, ChorusModule::shortestSineDelay);
    }
    // The phases move by a whole block at once because the delays are worked out once per block.
    // Wrapping them at a full turn keeps them small enough for float precision.
    const float step = twoPi * (float) blockFrames * lfoRate * period;
    state.phaseA = std::fmod (state.phaseA + step, twoPi);
    state.phaseB = std::fmod (state.phaseB + 8.0f * step, twoPi);
}
} // namespace

ModuleKindFunctions ChorusModule::GetFunctions() noexcept
{
    ChorusState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &EffectModule::DispatchVoicePath<&ProcessEffect, true>;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.release = &Release;
    functions.stateSize = (uint32_t) sizeof (ChorusState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int ChorusModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    ChorusState& state = StateOf (instance);
    // Lines from an earlier Init are given back before new ones are bound. The ready flag stays
    // false until the last step, so a refused line leaves the instance not ready.
    ReleaseLines (state);
    state.Attach (record, voice, kind, &globals);
    // The base delay starts where its knob stands, so a new chorus does not sweep in.
    state.baseDelay = std::max (0.0f, EffectModule::GetValues (state).GetFloat (ChorusWords::delay));
    state.phaseA = state.phaseB = 0.0f;
    state.writeIndex = 0;
    for (int v = 0; v < voices; ++v)
    {
        state.noise[v] = seeds[v];
        state.noiseFilter[v] = NoiseLowPass();
        state.previousDelay[v] = state.delay[v] = std::max (state.baseDelay, shortestSineDelay);
    }
    if (! EffectMemory::BindLines (state.lines, state, DelayMemoryPool::lineTypeShort, fillLength))
        return -1;
    // The first block reads relative to this stored delay, so it has to match the starting delay;
    // it can be written only once the lines are bound.
    for (int v = 0; v < voices; ++v)
        *state.lines[v].GetDelay() = (int32_t) state.delay[v];
    state.ready = true;
    return 0;
}

void ChorusModule::Release (ModuleSlot& instance) noexcept
{
    ReleaseLines (StateOf (instance));
}

void ChorusModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                                  int frameCount) noexcept
{
    ChorusState& state = StateOf (instance);
    const EffectOutputPair out = EffectMemory::GetOutputsIfReady (state, state.ready, noOutputs, inputs, frameCount);
    if (out.IsEmpty())
        return;

    using namespace ChorusWords;
    const ModuleStateWords values = EffectModule::GetValues (state);
    const float period = 1.0f / EffectMemory::GetSampleRate (state);
    // The rate knob shows the rate the delays sweep at.
    const float lfoRate = values.GetInt (midiSync) != 0 ? TempoSyncRate (EffectMemory::GetTempo (state), values.GetFloat (syncCode))
                                                        : values.GetFloat (rate);
    state.baseDelay += (values.GetFloat (delay) - state.baseDelay) * baseSmoothing;

    int storedDelay[voices];
    // Both values belong to the previous block and must be saved before NextDelays overwrites the
    // delays: one is where the glide starts, the other is the delay the window was filled for.
    for (int v = 0; v < voices; ++v)
    {
        state.previousDelay[v] = state.delay[v];
        storedDelay[v] = *state.lines[v].GetDelay();
    }
    NextDelays (state, values, lfoRate, period);

    const float fb = std::min (values.GetFloat (feedback), highestFeedback);
    const float m = values.GetFloat (dryWet);
    // The half averages the two voices of a side. The rest lifts the level at middle settings: 0.5
    // at m = 0 or 1, but 0.75 at m = 0.5. Only the delayed voices reach the outputs here, not the
    // direct input.
    const float loudness = (1.0f + 2.0f * m * (1.0f - m)) * 0.5f;
    for (int j = 0; j < frameCount; ++j)
    {
        // (The lines read zeros until they have been written: no fade-in is needed.)
        const float in[2] = { inputs.left[j] * levels.left, inputs.right[j] * levels.right };
        float read[voices];
        const float along = (float) j / (float) blockFrames;
        for (int v = 0; v < voices; ++v)
        {
            // The glide reaches the new delay on the first sample of the next block, which starts
            // from that same value, so the delay does not jump between blocks.
            const float d = state.previousDelay[v] + (state.delay[v] - state.previousDelay[v]) * along;
            read[v] = ReadVoice (state.lines[v], j, storedDelay[v], d);
            // Even voices are fed from the left input and odd ones from the right, matching the
            // side they are heard on.
            state.lines[v].GetWriteStaging()[j] = LimitFeedback (DenormalGuard (in[v % 2] + fb * read[v]));
        }
        out.left[j] = (read[0] + read[2]) * loudness;
        out.right[j] = (read[1] + read[3]) * loudness;
    }

    state.writeIndex = (state.writeIndex + blockFrames) % lineFrames;
    // Cutting the delay to a whole number matches the floor in ReadVoice, so the next block's
    // first read lands on index 2, the lowest that still has two older samples before it.
    for (int v = 0; v < voices; ++v)
    {
        *state.lines[v].GetDelay() = (int32_t) state.delay[v];
        *state.lines[v].GetWritePosition() = state.writeIndex;
    }
}

} // namespace NORVELL_VEXEL
