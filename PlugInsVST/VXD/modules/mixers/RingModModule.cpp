/*
 * Renders one block of ring modulation per call. The functions reach the engine through
 * GetFunctions, and Init has to attach the slot before Process runs. Process finds carrier and
 * modulator in the flat source list and hands them to one of two renderers, which multiply at the
 * oversampled rate and filter down again. Both renderers share the smoothed depth and the down
 * filter but have their own up filters; phase, frequency and noise belong to the inner sine alone.
 */
#include "RingModModule.h"

#include "RingModWords.h"

#include "VXD/modules/SilenceScan.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/voice/VoiceDsp.h"
#include "VXD/modules/voice/VoiceModuleContext.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
using Filters = TwiceOversamplingFilters;
constexpr int frames = VoiceDsp::blockFrames;
constexpr int oversampled = Filters::oversampledFrames;

RingModState& StateOf (ModuleSlot& slot) noexcept { return static_cast<RingModState&> (slot); }

void Raise (const ModuleSlot& slot, FatalErrorCodes codes) noexcept
{
    // A slot without globals or without an error sink drops the codes, so a missing output can be
    // reported from a slot that is not fully set up.
    if (slot.globals != nullptr && slot.globals->fatalError != nullptr)
        slot.globals->fatalError->Raise (codes);
}

float SampleRateOf (const ModuleSlot& slot) noexcept
{
    // The rate is a divisor in RenderInternal, so zero, a negative value or absent globals fall
    // back to 44100.
    return slot.globals != nullptr && slot.globals->sampleRate > 0.0f ? slot.globals->sampleRate : 44100.0f;
}
} // namespace

void RingModCore::Init (float rate, float dryWet, uint32_t seed) noexcept
{
    phase = 0.0f;
    // Two oversampled steps make one output sample, while the phase step is divided by the plain
    // rate. For 440 Hz the stored 220 advances 220 x 2 pi / 44100 twice per sample, which is 440
    // Hz again.
    frequency = rate * 0.5f;
    depth = dryWet;
    noise = seed;
    carrierUp.Clear();
    pairUp.Clear();
    down.Clear();
}

ModuleKindFunctions RingModModule::GetFunctions() noexcept
{
    // The port table's offset is measured on a real object, because a state derived from
    // ModuleSlot with members of its own is not a standard-layout type for offsetof.
    RingModState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.stateSize = (uint32_t) sizeof (RingModState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int RingModModule::Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    RingModState& state = StateOf (slot);
    state.Attach (record, voice, kind, &globals);
    // With the flag set, phase, depth, noise and filter histories carry on across the attach.
    if ((state.flags & ModuleSlot::keepStateFlag) == 0)
    {
        const ModuleStateWords values = VoiceModuleContext::GetBlock (state);
        // Two 15-bit draws are joined into a 30-bit seed.
        const uint32_t seed = (uint32_t) globals.NextRandom15() << 15 | (uint32_t) globals.NextRandom15();
        state.core.Init (values.GetFloat (RingModWords::rate), values.GetFloat (RingModWords::dryWet), seed);
    }
    return 0;
}

void RingModModule::Process (ModuleSlot& slot, const ModuleConnectionEntry*, PortBuffer* const* sources,
                             const uint8_t* inputCounts) noexcept
{
    RingModState& state = StateOf (slot);
    PortBuffer* output = state.ports[0];
    const bool hasCarrier = inputCounts != nullptr && sources != nullptr && inputCounts[carrierInput] > 0
                         && sources[inputCounts[0]] != nullptr;
    // A null output raises an error, whereas an output that is not writable is skipped below
    // without one.
    if (output == nullptr)
    {
        Raise (state, hasCarrier ? missingOutputWithCarrier : missingOutput);
        return;
    }
    if (! VoiceModuleContext::IsWritable (output))
        return;
    if (! hasCarrier)
    {
        // Nothing to modulate: silence, rather than the last block over again.
        std::fill (output->values, output->values + frames, 0.0f);
        return;
    }

    // The input's connections come in port order: port 0's, then the carrier's, then the modulator's.
    const float* carrier = sources[inputCounts[0]]->values;
    // With counts 2, 1, 1 the carrier is sources[2] and the modulator sources[3]. Only the first
    // connection of either input is read.
    const int modulatorIndex = inputCounts[0] + inputCounts[carrierInput];
    if (inputCounts[modulatorInput] > 0 && sources[modulatorIndex] != nullptr)
        RenderExternal (state, carrier, output->values, sources[modulatorIndex]->values);
    else
        RenderInternal (state, carrier, output->values);
}

void RingModModule::RenderInternal (RingModState& state, const float* input, float* output) noexcept
{
    RingModCore& core = state.core;
    const ModuleStateWords values = VoiceModuleContext::GetBlock (state);
    const float target = values.GetFloat (RingModWords::rate) * 0.5f;
    const float dryWet = values.GetFloat (RingModWords::dryWet);
    const float radiansPerHz = VoiceDsp::twoPi / SampleRateOf (state);

    // Zero input is not enough: the filters may still hold the tail of the last sound, which has
    // to be rendered to its end.
    if (SilenceScan::IsZero (input, frames) && core.carrierUp.IsAtRest() && core.down.IsAtRest())
    {
        // Silence times anything is silence; the sine runs on as it would.
        for (int j = 0; j < oversampled; ++j)
        {
            // These steps must match those of the audible loop below in order and number, or the
            // sine would come back at another phase after a pause.
            const float noise = VoiceDsp::NoiseSample (core.noise);
            core.depth += (dryWet - core.depth) * innerSmoothing;
            core.frequency += (target - core.frequency) * innerSmoothing;
            core.phase += (noise * frequencyNoise + core.frequency) * radiansPerHz;
        }
        core.phase = VoiceDsp::ReducePhase (core.phase);
        std::fill (output, output + frames, 0.0f);
        return;
    }

    float up[oversampled];
    Filters::Upsample2MonoHold (input, up, core.carrierUp, 1.0f);
    for (float& x : up)
    {
        const float noise = VoiceDsp::NoiseSample (core.noise);
        core.depth += (dryWet - core.depth) * innerSmoothing;
        core.frequency += (target - core.frequency) * innerSmoothing;
        core.phase += (noise * frequencyNoise + core.frequency) * radiansPerHz;
        // The gain blends product and carrier: at depth 0.25 a sine of -1 gives -0.25 + 0.75 =
        // 0.5, and at depth 0 the carrier passes with a gain of 1.
        x *= std::sin (core.phase) * core.depth + (1.0f - core.depth);
    }
    // Reduced once per block; a float phase left to grow would lose the precision of its small
    // steps.
    core.phase = VoiceDsp::ReducePhase (core.phase);
    Filters::Downsample2Mono (up, output, core.down, 1.0f);
}

void RingModModule::RenderExternal (RingModState& state, const float* input, float* output, const float* modulator) noexcept
{
    RingModCore& core = state.core;
    const float dryWet = VoiceModuleContext::GetBlock (state).GetFloat (RingModWords::dryWet);
    // Moved before the silence test, so that the depth keeps following its target through silent
    // blocks.
    core.depth += (dryWet - core.depth) * outerSmoothing;

    // Both signals must be zero although one would silence the product, since pairUp carries the
    // history of both.
    if (SilenceScan::IsZero (input, frames) && SilenceScan::IsZero (modulator, frames) && core.pairUp.IsAtRest() && core.down.IsAtRest())
    {
        std::fill (output, output + frames, 0.0f);
        return;
    }

    float carrierUp[oversampled], modulatorUp[oversampled];
    Filters::Upsample2Stereo (input, modulator, carrierUp, modulatorUp, core.pairUp, 1.0f);
    for (int j = 0; j < oversampled; ++j)
        carrierUp[j] *= modulatorUp[j] * core.depth + (1.0f - core.depth);
    Filters::Downsample2Mono (carrierUp, output, core.down, 1.0f);
}

} // namespace NORVELL_VEXEL
