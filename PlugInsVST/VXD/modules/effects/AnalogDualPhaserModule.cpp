/*
 * Runs two chains of all-pass sections with feedback, their cutoffs swept by two LFOs, either side
 * by side on left and right or one after the other. The voice entry point hands its work to the
 * same ProcessEffect that the effect entry point dispatches to. Each call there reads the
 * settings, takes one value from each LFO, derives both cutoffs and then runs the frames. Filter
 * states, feedback, phases, noise and fade live in the instance and carry over between calls, so
 * Init has to come first.
 */
#include "AnalogDualPhaserModule.h"

#include "VXD/modules/runtime/EngineBlock.h"
#include "AnalogDualPhaserWords.h"
#include "EffectMemory.h"
#include "EffectModule.h"
#include "TempoSync.h"

#include "VXD/modules/DenormalGuard.h"
#include "VXD/modules/filters/LadderMath.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/voice/VoiceDsp.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int sections = AnalogDualPhaserState::sections;
constexpr uint32_t seeds[2] { 1000000, 2000000 };
constexpr float pi = VoiceDsp::pi;
constexpr float twoPi = VoiceDsp::twoPi;
// Cutoff in Hz when the sweep is zero; the LFOs move it up and down in semitones from here.
constexpr float centre = 520.0f;
constexpr float sweepSemitones = 100.0f;
constexpr float noiseGain = 10.0f;
// Share of the remaining distance to 1 that the fade covers per frame.
constexpr float fadeMove = 0.08f;
constexpr int blockFrames = EngineBlock::frames;

AnalogDualPhaserState& StateOf (ModuleSlot& instance) noexcept { return static_cast<AnalogDualPhaserState&> (instance); }

/** One LFO's value for this block: a sine, or one new smoothed noise sample. */
float NoiseLfo (AnalogDualPhaserState& state, int lfo, float rate, float sampleRate) noexcept
{
    // Coefficient for a low-pass at (rate x 0.5 + 0.01) x 30 Hz, so rate 1 gives 15.3 Hz. The 0.01
    // keeps the tangent above zero at rate 0, where the division would otherwise give infinity.
    const float k = 1.0f / std::tan ((rate * 0.5f + 0.01f) * 30.0f * pi / sampleRate);
    return noiseGain * state.noiseFilter[lfo].Step (VoiceDsp::NoiseSample (state.noise[lfo]), k);
}

/** A sine LFO's phase one block on, at the rate its knob shows. */
void AdvancePhase (float& phase, float rate, float period) noexcept
{
    // The step spans a whole engine block, so the phase expects one call per block.
    phase += twoPi * (float) blockFrames * period * rate;
    if (phase >= twoPi)
        phase -= twoPi;
    // Catches NaN and a phase that one subtraction could not bring back into range, and restarts
    // the cycle.
    if (! (phase >= 0.0f && phase < twoPi))
        phase = 0.0f;
}

// Coefficients of a first-order all-pass, computed once per call and shared by the sections of a
// chain. The filter memory stays outside, in the state passed to Run.
struct Section
{
    float o;
    float t;

    explicit Section (float cutoff, float period) noexcept
    {
        // The series for the pole stays inside the unit circle only up to the
        // highest cutoff at 44.1 kHz: at lower rates the cutoff is held to the
        // same fraction of the rate, where it would otherwise run away.
        const float x = std::max (-twoPi * cutoff * period, -twoPi * AnalogDualPhaserModule::highestCutoff * (1.0f / 44100.0f));
        // Cubic series for e^x: at x = -0.5 it gives 0.6042, against 0.6065 exactly.
        o = 1.0f + x + x * x * 0.5f + x * x * x / 6.0f;
        t = 1.0f - o;
    }

    float Run (float& s, float in) const noexcept
    {
        // With w = -t x in, the recurrence amounts to (o z - 1) / (z - o): gain 1 at all
        // frequencies, with a phase shift that depends on o. From s = 0 with o = 0.5 and a steady
        // input of 1, the outputs are 0.5, then -0.25, heading for -1.
        const float w = -t * in;
        const float y = s + w + in;
        s = DenormalGuard ((s + w) * o + w);
        return y;
    }
};

/** A chain of four sections; the first subtracts the soft-clipped feedback. */
float RunChain (float (&states)[sections], float& feedbackState, float in, float fb, const Section& section, float fade) noexcept
{
    // feedbackState is the chain's output from the previous frame, already scaled by the fade, so
    // the loop has one frame of delay.
    float y = section.Run (states[0], in) - TanhSoftClip (fb * feedbackState);
    for (int k = 1; k < sections; ++k)
        y = section.Run (states[k], y);
    y = DenormalGuard (y);
    feedbackState = y * fade;
    return y;
}
} // namespace

ModuleKindFunctions AnalogDualPhaserModule::GetFunctions() noexcept
{
    AnalogDualPhaserState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (AnalogDualPhaserState);
    // The byte distance from the start of the state to its port table, measured on a local object.
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int AnalogDualPhaserModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    AnalogDualPhaserState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    for (int c = 0; c < 2; ++c)
    {
        std::fill (std::begin (state.chain[c]), std::end (state.chain[c]), 0.0f);
        state.feedback[c] = 0.0f;
        state.phase[c] = 0.0f;
        // Different seeds keep the two noise LFOs from running in step, and each Init restarts the
        // same two sequences.
        state.noise[c] = seeds[c];
        state.noiseFilter[c] = NoiseLowPass();
    }
    state.fade = 0.0f;
    return 0;
}

float AnalogDualPhaserModule::GetCutoff (float amount, float lfo) noexcept
{
    // With amount x lfo = 0.12 the sweep is 12 semitones, so the ratio is 2 and the cutoff 1040 Hz
    // before the limits.
    const float h = sweepSemitones * amount * lfo;
    float ratio;
    if (h < -120.0f)
        ratio = 1.0f / 1024.0f;
    else if (h > 192.0f)
        ratio = 65534.88f;
    else
        ratio = std::exp2 (h / 12.0f);
    const float cutoff = centre * ratio;
    // Also takes a value that is not a number to the lowest cutoff.
    return cutoff >= lowestCutoff ? std::min (cutoff, highestCutoff) : lowestCutoff;
}

void AnalogDualPhaserModule::Process (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                                      PortBuffer* const* sources, const uint8_t* inputCounts) noexcept
{
    if (EffectModule::GetOutputsOrRaise (instance, noVoiceOutputs).IsEmpty())
        return;
    EffectModule::ProcessVoicePath (instance, firstConnection, sources, inputCounts, &ProcessEffect, true);
}

void AnalogDualPhaserModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                                            int frameCount) noexcept
{
    AnalogDualPhaserState& state = StateOf (instance);
    const EffectOutputPair out = EffectModule::GetOutputsOrRaise (state, noOutputs);
    if (out.IsEmpty())
        return;

    using namespace AnalogDualPhaserWords;
    const ModuleStateWords values = EffectModule::GetValues (state);
    const float sampleRate = EffectMemory::GetSampleRate (state);
    const float period = 1.0f / sampleRate;
    const bool synced = values.GetInt (midiSync) != 0;
    const float tempo = EffectMemory::GetTempo (state);
    // Sync replaces both knob rates with tempo-derived ones; the sine and noise shapes use
    // whichever was chosen.
    const float e = synced ? TempoSyncRate (tempo, values.GetFloat (lfoSync1)) : values.GetFloat (lfoRate1);
    const float d = synced ? TempoSyncRate (tempo, values.GetFloat (lfoSync2)) : values.GetFloat (lfoRate2);
    const float spread = values.GetFloat (stereo);

    float a;
    if (values.GetInt (lfoShape1) == 0)
    {
        // The sine is read before the phase moves, so the first block after Init starts from phase
        // 0.
        a = std::sin (state.phase[0]);
        AdvancePhase (state.phase[0], e, period);
    }
    else
        a = NoiseLfo (state, 0, e, sampleRate);
    float b;
    if (values.GetInt (lfoShape2) == 0)
    {
        // Spread shifts the second sine by up to half a turn without altering its stored phase.
        b = std::sin (spread * pi + state.phase[1]);
        AdvancePhase (state.phase[1], d, period);
    }
    else
        b = (1.0f - spread) * a + spread * NoiseLfo (state, 1, d, sampleRate);

    const Section first (GetCutoff (values.GetFloat (lfoAmount1), a), period);
    const Section second (GetCutoff (values.GetFloat (lfoAmount2), b), period);
    const float fb1 = values.GetFloat (feedback1);
    const float fb2 = values.GetFloat (feedback2);
    const bool series = values.GetInt (routing) != 0;
    const float m = values.GetFloat (dryWet);
    // The output gain is 1 at m = 0 and m = 1 and peaks at 1.5 for m = 0.5.
    const float k = 1.0f + 2.0f * m * (1.0f - m);

    for (int i = 0; i < frameCount; ++i)
    {
        const float left = DenormalGuard (inputs.left[i] * levels.left);
        const float right = DenormalGuard (inputs.right[i] * levels.right);
        // In series, the first chain takes the sum of both inputs and feeds the second, whose
        // output goes to both sides. Otherwise each chain handles its own side.
        const float one = RunChain (state.chain[0], state.feedback[0], left + (series ? right : 0.0f), fb1, first, state.fade);
        const float two = RunChain (state.chain[1], state.feedback[1], series ? one : right, fb2, second, state.fade);
        // Updated after both chains so that they share one fade value per frame. From 0 it goes to
        // 0.08, then 0.1536, and approaches 1, which brings the feedback in gradually after Init.
        state.fade += (1.0f - state.fade) * fadeMove;
        out.left[i] = (series ? two : one) * k;
        out.right[i] = two * k;
    }
}

} // namespace NORVELL_VEXEL
