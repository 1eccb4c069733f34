/*
 * Splits the mono sum into a high and a low band and modulates each with its own rotor. Init
 * starts both rotors at the speeds in the value words, so these must be set first. Each block,
 * ProcessEffect takes cosines and sines from the stored phases, slews the speeds, ramps linearly
 * across the samples and then stores the new phases. Ramps and phases are counted in blockFrames
 * rather than frameCount.
 */
#include "MDALeslieModule.h"

#include "VXD/modules/runtime/EngineBlock.h"
#include "EffectModule.h"
#include "MDALeslieWords.h"

#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/voice/VoiceDsp.h"

#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int hornFrames = MDALeslieState::hornFrames;
constexpr float twoPi = VoiceDsp::twoPi;
constexpr int blockFrames = EngineBlock::frames;
constexpr float clearLevel = 1e-10f;

MDALeslieState& StateOf (ModuleSlot& instance) noexcept { return static_cast<MDALeslieState&> (instance); }

float Cube (float x) noexcept { return x * x * x; }

/** A phase kept in [0, 2 pi); a value that is not a number starts again at 0. */
float Reduced (float phase) noexcept
{
    phase = std::fmod (phase, twoPi);
    if (phase < 0.0f)
        phase += twoPi;
    // Adding 2 pi to a tiny negative phase can round to 2 pi itself, which this last test turns
    // into 0.
    return phase >= 0.0f && phase < twoPi ? phase : 0.0f;
}
} // namespace

ModuleKindFunctions MDALeslieModule::GetFunctions() noexcept
{
    MDALeslieState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (MDALeslieState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int MDALeslieModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    MDALeslieState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    // The rotors start at their speeds: a Leslie set up or loaded is already spinning.
    const ModuleStateWords values = EffectModule::GetValues (state);
    state.hornSpeed = values.GetFloat (MDALeslieWords::hornSpeed);
    state.drumSpeed = values.GetFloat (MDALeslieWords::drumSpeed);
    state.hornPhase = MDALeslieState::hornStartPhase;
    state.drumPhase = 0.0f;
    state.hornCos3 = state.hornSin = state.drumCos = state.drumSin = 0.0f;
    state.hornCos3Step = state.hornSinStep = state.drumCosStep = state.drumSinStep = 0.0f;
    state.crossover1 = state.crossover2 = 0.0f;
    std::memset (state.horn, 0, sizeof (state.horn));
    state.writeIndex = 0;
    return 0;
}

void MDALeslieModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                     int frameCount) noexcept
{
    MDALeslieState& state = StateOf (instance);
    const EffectOutputPair out = EffectModule::GetWritableOutputs (state);
    if (out.IsEmpty())
        return;

    using namespace MDALeslieWords;
    const ModuleStateWords values = EffectModule::GetValues (state);
    const float pole = values.GetFloat (crossover);
    const float level = values.GetFloat (output);
    const float hornDepth = values.GetFloat (highThrobGain);
    const float drumDepth = values.GetFloat (lowThrobGain);
    const float hornWidth = values.GetFloat (highWidth);
    const float drumWidth = values.GetFloat (lowWidth);
    const float delayDepth = values.GetFloat (highDepth);

    // Taken afresh from the phase, so rounding errors of the last block's ramps do not add up.
    state.hornCos3 = Cube (std::cos (state.hornPhase));
    state.hornSin = std::sin (state.hornPhase);
    state.drumCos = std::cos (state.drumPhase);
    state.drumSin = std::sin (state.drumPhase);

    const float hornSlew = values.GetFloat (hornInertia);
    const float drumSlew = values.GetFloat (drumInertia);
    // The speed closes in on its word once a block; a slew of 0 jumps there at once, one near 1
    // takes many blocks.
    state.hornSpeed = hornSlew * state.hornSpeed + (1.0f - hornSlew) * values.GetFloat (MDALeslieWords::hornSpeed);
    state.drumSpeed = drumSlew * state.drumSpeed + (1.0f - drumSlew) * values.GetFloat (MDALeslieWords::drumSpeed);
    const float hornAdvanced = state.hornPhase + (float) blockFrames * state.hornSpeed;
    const float drumAdvanced = state.drumPhase + (float) blockFrames * state.drumSpeed;
    const float hornEnd = hornAdvanced + (float) blockFrames * state.hornSpeed;
    const float drumEnd = drumAdvanced + (float) blockFrames * state.drumSpeed;
    state.hornCos3Step = (Cube (std::cos (hornEnd)) - state.hornCos3) / (float) blockFrames;
    state.hornSinStep = (std::sin (hornEnd) - state.hornSin) / (float) blockFrames;
    state.drumCosStep = (std::cos (drumEnd) - state.drumCos) / (float) blockFrames;
    state.drumSinStep = (std::sin (drumEnd) - state.drumSin) / (float) blockFrames;

    for (int i = 0; i < frameCount; ++i)
    {
        const float m = inputs.left[i] + inputs.right[i];
        state.crossover1 = (state.crossover1 - m) * pole + m;
        // Two one-pole low-passes in a row give the drum band; the horn gets m minus that, so the
        // bands add up to m again.
        state.crossover2 = (state.crossover2 - state.crossover1) * pole + state.crossover1;
        // With level 0.4 and a throb depth of 0.36 the gain swings between 0.04 and 0.76, so it
        // keeps its sign.
        const float horn = (level - state.hornCos3 * hornDepth) * (m - state.crossover2);
        const float drum = (level - drumDepth * state.drumCos) * state.crossover2;

        state.writeIndex = state.writeIndex > 0 ? state.writeIndex - 1 : hornFrames - 1;
        state.horn[state.writeIndex] = horn;
        // hornCos3 + 1 runs from about 0 to 2, giving a delay of up to twice delayDepth. Index 150
        // plus a delay of 126 makes 276, which fmod folds to 75 in the 201-sample ring.
        float position = std::fmod ((float) state.writeIndex + (state.hornCos3 + 1.0f) * delayDepth, (float) hornFrames);
        if (! (position >= 0.0f && position < (float) hornFrames))
            position = 0.0f;
        const int i0 = (int) position;
        const int i1 = i0 + 1 < hornFrames ? i0 + 1 : 0;
        const float t = position - (float) i0;
        // The undelayed horn is added to the delayed one, so the two interfere as the delay moves.
        const float doppler = state.horn[i0] + (state.horn[i1] - state.horn[i0]) * t + horn;

        // Each side term enters left and right with opposite signs, so it moves the sound across
        // the stereo field and cancels when the channels are summed.
        const float hornSide = state.hornSin * hornWidth * doppler;
        const float drumSide = drumWidth * state.drumSin * drum;
        out.left[i] = hornSide - drumSide + (drum + doppler);
        out.right[i] = drumSide - hornSide + (drum + doppler);

        state.hornCos3 += state.hornCos3Step;
        state.hornSin += state.hornSinStep;
        state.drumCos += state.drumCosStep;
        state.drumSin += state.drumSinStep;
    }

    // Together with hornAdvanced this moves the phase by 2N - 1 speed steps for a block of N
    // frames. The reduction keeps the phase small, as a growing float would lose precision.
    state.hornPhase = Reduced (hornAdvanced + (float) (blockFrames - 1) * state.hornSpeed);
    state.drumPhase = Reduced (drumAdvanced + (float) (blockFrames - 1) * state.drumSpeed);
    // Stops a fading filter from running on into denormal numbers, which can be slow to compute.
    if (std::fabs (state.crossover1) <= clearLevel)
        state.crossover1 = 0.0f;
    if (std::fabs (state.crossover2) <= clearLevel)
        state.crossover2 = 0.0f;
}

} // namespace NORVELL_VEXEL
