/*
 * Delays each channel through its own ring and sums one to three modulated reads of it.
 * GetFunctions hands out the entry points; Init has to obtain both rings before ProcessEffect can
 * do more than pass its input through, and Release gives them back. For each frame ProcessEffect
 * glides the values, advances the stereo LFO, stores the input, then lets each active voice turn
 * its own phase into a delay factor and read both rings. The word block supplies the targets,
 * while the slot state carries glided values, phases and write index from block to block.
 */
#include "KestrelModularChorusModule.h"

#include "EffectMemory.h"
#include "EffectModule.h"
#include "KestrelModularChorusWords.h"

#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/voice/VoiceDsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
using Module = KestrelModularChorusModule;
constexpr float twoPi = VoiceDsp::twoPi;
// The voices share one rate value but run at 1, 1/sqrt 2 and 1/(2 sqrt 2) of it, so their phases
// drift apart.
constexpr float voiceRates[3] { 1.0f, 0.70710677f, 0.35355338f };
constexpr float stereoSeconds = 0.05f;
constexpr float tableCentre = 4095.5f;
// ReadRing touches samples i to i + 2 steps back, so with i at most ringFrames - 3 the oldest is
// ringFrames - 1 back, still inside the ring.
constexpr float longestRead = (float) (Module::ringFrames - 3);

KestrelModularChorusState& StateOf (ModuleSlot& instance) noexcept { return static_cast<KestrelModularChorusState&> (instance); }

void ReleaseRings (KestrelModularChorusState& state) noexcept
{
    for (float*& ring : state.rings)
        EffectMemory::FreeFloats (state, ring, Module::ringFloats);
}

// Takes off one turn at most, so a phase must advance by less than twoPi per sample.
float Wrapped (float phase) noexcept
{
    return phase >= twoPi ? phase - twoPi : phase;
}

/** The modulation factor at table position `position` (0 to 8191), read linearly. */
float Factor (const float* table, float position) noexcept
{
    const float p = std::clamp (position, 0.0f, (float) (Module::factorPoints - 1));
    // Stopping at the second-to-last point keeps table[i + 1] inside the table; position 8191
    // reads as i = 8190 with a fraction of 1.
    const int i = std::min ((int) p, Module::factorPoints - 2);
    return table[i] + (table[i + 1] - table[i]) * (p - (float) i);
}

/** The ring read `seconds` behind its newest sample (the inverting three-point read). */
float ReadRing (const float* ring, int newest, float seconds, float rate) noexcept
{
    const float p = std::clamp (seconds * rate, 0.0f, longestRead);
    const int i = (int) p;
    const float x = p - (float) i;
    // Sample k steps back sits at newest - k, or in the ring's second copy above it.
    const float* s = ring + newest + Module::ringFrames;
    // The three weights sum to -1 for every x, which inverts the signal at unity gain. At x = 0
    // the samples i and i + 1 back weigh -0.5 each, so the read lies half a sample further back
    // than p.
    return (x * x - x - 0.5f) * s[-(i + 1)] - 0.5f * (1.0f - x) * (1.0f - x) * s[-i] - 0.5f * x * x * s[-(i + 2)];
}
} // namespace

const float* KestrelModularChorusModule::GetFactorTable() noexcept
{
    static const std::array<float, factorPoints> table = [] {
        std::array<float, factorPoints> t {};
        for (int k = 0; k < factorPoints; ++k)
            t[(size_t) k] = (float) std::pow (4.0, 2.0 * k / (double) (factorPoints - 1) - 1.0);
        return t;
    }();
    return table.data();
}

ModuleKindFunctions KestrelModularChorusModule::GetFunctions() noexcept
{
    // The table is built here, on the thread that registers the kinds, never on the audio thread.
    GetFactorTable();
    // A throwaway instance, needed only to measure how far ports lies from the start of the state.
    KestrelModularChorusState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &EffectModule::DispatchVoicePath<&ProcessEffect, false>;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.release = &Release;
    functions.stateSize = (uint32_t) sizeof (KestrelModularChorusState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int KestrelModularChorusModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    KestrelModularChorusState& state = StateOf (instance);
    // Rings held from an earlier Init go back before the pointers are overwritten below.
    ReleaseRings (state);
    state.Attach (record, voice, kind, &globals);
    for (float*& ring : state.rings)
        ring = EffectMemory::AllocateFloats (state, ringFloats);
    if (state.rings[0] == nullptr || state.rings[1] == nullptr)
    {
        ReleaseRings (state);
        return -1;
    }
    const ModuleStateWords values = EffectModule::GetValues (state);
    using namespace KestrelModularChorusWords;
    // The glided values start on their targets, so the first block does not sweep up from zero.
    state.level = values.GetFloat (outputLevel);
    state.nominalDelay = values.GetFloat (KestrelModularChorusWords::nominalDelay);
    state.depth = values.GetFloat (lfoDepth);
    state.stereoDepth = values.GetFloat (KestrelModularChorusWords::stereoDepth);
    std::fill (std::begin (state.voicePhases), std::end (state.voicePhases), 0.0f);
    state.stereoPhase = 0.0f;
    state.writeIndex = 0;
    const float rate = EffectMemory::GetSampleRate (state);
    // A one-pole glide with a time constant of 1 ms: at 48000 Hz the coefficient is 1 - exp (-1 /
    // 48), about 0.0206 per sample.
    state.smoothing = 1.0f - std::exp (-1.0f / (rate * 0.001f));
    return 0;
}

void KestrelModularChorusModule::Release (ModuleSlot& instance) noexcept
{
    ReleaseRings (StateOf (instance));
}

void KestrelModularChorusModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                                int frameCount) noexcept
{
    KestrelModularChorusState& state = StateOf (instance);
    if (state.rings[0] == nullptr || state.rings[1] == nullptr)
    {
        EffectMemory::PassThrough (state, inputs.left, inputs.right, frameCount);
        return;
    }
    const EffectOutputPair out = EffectModule::GetWritableOutputs (state);
    if (out.IsEmpty())
        return;

    using namespace KestrelModularChorusWords;
    const ModuleStateWords values = EffectModule::GetValues (state);
    const float rate = EffectMemory::GetSampleRate (state);
    const float period = 1.0f / rate;
    // The clamp keeps v inside voicePhases and voiceRates whatever integer the word holds.
    const int voices = std::clamp (values.GetInt (effectType), 0, 2) + 1;
    const float lfo = values.GetFloat (lfoRate);
    const float stereo = values.GetFloat (stereoRate);
    const float targets[4] { values.GetFloat (outputLevel), values.GetFloat (nominalDelay), values.GetFloat (lfoDepth),
                             values.GetFloat (stereoDepth) };
    const float* table = GetFactorTable();
    float* left = state.rings[0];
    float* right = state.rings[1];

    for (int j = 0; j < frameCount; ++j)
    {
        const float c = state.smoothing;
        state.level += (targets[0] - state.level) * c;
        state.nominalDelay += (targets[1] - state.nominalDelay) * c;
        state.depth += (targets[2] - state.depth) * c;
        state.stereoDepth += (targets[3] - state.stereoDepth) * c;

        state.stereoPhase = Wrapped (state.stereoPhase + twoPi * period * stereo);
        const float spread = std::sin (state.stereoPhase);
        // Read the inputs before an output that shares their buffer is written.
        const float inLeft = inputs.left[j];
        const float inRight = inputs.right[j];
        const int w = state.writeIndex;
        // Stored before the voices read, so the shortest delay reaches the current input. Both
        // copies have to be written together, or a read that crosses the ring's start would find
        // stale samples.
        left[w] = left[w + ringFrames] = inLeft;
        right[w] = right[w + ringFrames] = inRight;

        float sumLeft = 0.0f, sumRight = 0.0f;
        for (int v = 0; v < voices; ++v)
        {
            state.voicePhases[v] = Wrapped (state.voicePhases[v] + twoPi * period * lfo * voiceRates[v]);
            // The table turns this position into 4^(depth x sine): at depth 0.4 the delay swings
            // between about 0.57 and 1.74 times nominalDelay.
            const float factor = Factor (table, (state.depth * std::sin (state.voicePhases[v]) + 1.0f) * tableCentre);
            const float base = factor * state.nominalDelay;
            // The stereo LFO moves the channels in opposite directions. With spread 0.5 and
            // stereoDepth 1 the left read gains 75 ms and the right 25 ms.
            sumLeft += ReadRing (left, w, base + (spread + 1.0f) * state.stereoDepth * stereoSeconds, rate);
            sumRight += ReadRing (right, w, base + (1.0f - spread) * state.stereoDepth * stereoSeconds, rate);
        }
        out.left[j] = state.level * sumLeft;
        out.right[j] = state.level * sumRight;
        state.writeIndex = w + 1 < ringFrames ? w + 1 : 0;
    }
}

} // namespace NORVELL_VEXEL
