/*
 * Shifts the frequencies of an audio block by a number of hertz, multiplying two phase-shifted
 * copies of the input by a sine and cosine pair and taking their sum and difference. Process
 * scales the input, settles shift and mixture once for the block, then runs oscillator and chains
 * sample by sample. Their memories live in the state from one block to the next, so Init has to
 * run before the first block.
 */
#include "BodShiftModule.h"

#include "BodShiftWords.h"

#include "VXD/modules/DenormalGuard.h"
#include "VXD/modules/SilenceScan.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/voice/VoiceDsp.h"
#include "VXD/modules/voice/VoiceModuleContext.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int frames = VoiceDsp::blockFrames;

BodShiftState& StateOf (ModuleSlot& slot) noexcept { return static_cast<BodShiftState&> (slot); }

/** 2 sin (o) by its series to the seventh power: the oscillator's step. */
float StepOf (float o) noexcept
{
    // Nested form of 2 (o - o^3/6 + o^5/120 - o^7/5040), close for small o: 5000 Hz at a rate of
    // 44100 Hz gives o = 0.356 and a step of about 0.697.
    const float o2 = o * o;
    return 2.0f * o * (1.0f - o2 / 6.0f * (1.0f - o2 / 20.0f * (1.0f - o2 / 42.0f)));
}
} // namespace

void AllpassChain::Clear() noexcept
{
    std::fill (std::begin (previousIn), std::end (previousIn), 0.0f);
    std::fill (std::begin (previousOut), std::end (previousOut), 0.0f);
}

bool AllpassChain::IsAtRest() const noexcept
{
    // The test is for exact zeros, so the faintest tail left in a section keeps Process on its
    // full path.
    for (int i = 0; i < sectionCount; ++i)
        if (previousIn[i] != 0.0f || previousOut[i] != 0.0f)
            return false;
    return true;
}

float AllpassChain::Run (const float (&coefficients)[sectionCount], float x) noexcept
{
    for (int i = 0; i < sectionCount; ++i)
    {
        // First-order allpass, y = c (x + y1) - x1: all frequencies pass at equal level and only
        // their phase moves.
        const float y = DenormalGuard ((x + previousOut[i]) * coefficients[i] - previousIn[i]);
        previousIn[i] = x;
        previousOut[i] = y;
        x = y;
    }
    return x;
}

ModuleKindFunctions BodShiftModule::GetFunctions() noexcept
{
    BodShiftState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.stateSize = (uint32_t) sizeof (BodShiftState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int BodShiftModule::Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    BodShiftState& state = StateOf (slot);
    state.Attach (record, voice, kind, &globals);
    if ((state.flags & ModuleSlot::keepStateFlag) == 0)
    {
        // The cosine must start away from 0: from (0, 0) the recurrence in Process would stay at 0
        // and mute the outputs.
        state.cosine = startCosine;
        state.sine = 0.0f;
        state.chainA.Clear();
        state.chainB.Clear();
    }
    return 0;
}

float BodShiftModule::ModulatedShift (int range, float shift, float v) noexcept
{
    float hz = shift;
    switch (range)
    {
        // This is 10 octaves per unit of v: v = 0.1 doubles the shift and v = -0.1 halves it.
        // Ranges 1 to 4 add hertz instead, so v = 0.5 in range 3 adds 250 Hz.
        case 0: hz = shift * std::pow (1024.0f, v); break;
        case 1: hz = shift + 5.0f * v; break;
        case 2: hz = shift + 50.0f * v; break;
        case 3: hz = shift + 500.0f * v; break;
        case 4: hz = shift + 5000.0f * v; break;
        default: break;
    }
    // A NaN would pass through clamp and, once in the oscillator, stay there in later blocks, so a
    // result that is not finite becomes 0.
    return std::isfinite (hz) ? std::clamp (hz, -maxShift, maxShift) : 0.0f;
}

void BodShiftModule::Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                              const uint8_t* inputCounts) noexcept
{
    BodShiftState& state = StateOf (slot);
    if (inputCounts == nullptr || connections == nullptr || sources == nullptr)
    {
        for (PortBuffer* port : state.ports)
            if (VoiceModuleContext::IsWritable (port))
                std::fill (port->values, port->values + frames, 0.0f);
        return;
    }

    // A missing output is written into scratch, so the others still come out right.
    float scratch[BodShiftState::portCount][frames];
    float* out[BodShiftState::portCount];
    for (int p = 0; p < BodShiftState::portCount; ++p)
        out[p] = VoiceModuleContext::IsWritable (state.ports[p]) ? state.ports[p]->values : scratch[p];

    if (inputCounts[audioInput] == 0 || sources[0] == nullptr)
    {
        for (float* block : out)
            std::fill (block, block + frames, 0.0f);
        return;
    }

    const ModuleStateWords values = VoiceModuleContext::GetBlock (state);
    const float gain = (float) connections[0].amount * VoiceDsp::amountScale;
    float x[frames];
    for (int j = 0; j < frames; ++j)
        x[j] = sources[0]->values[j] * gain;

    // Each modulation input reads only its own connections: input 1 moves the
    // shift, input 2 the mixture.
    const int first = inputCounts[audioInput];
    float sums[2][4];
    // Connections lie input after input: counts 1, 2 and 1 put audio at entry 0, frequency at 1
    // and 2, and mixture at 3. Just the first sum of each row is used below, so shift and mixture
    // hold for the whole block.
    state.SumModulationInputs (connections + first, sources + first, inputCounts + frequencyInput, 2, sums);
    float shift = values.GetFloat (BodShiftWords::shift);
    if (inputCounts[frequencyInput] > 0)
        shift = ModulatedShift ((int) values.GetFloat (BodShiftWords::range), shift, sums[0][0]);
    float mixture = values.GetFloat (BodShiftWords::mixture);
    if (inputCounts[mixtureInput] > 0)
        mixture = std::clamp (mixture + sums[1][0], 0.0f, 1.0f);

    const float rate = state.globals != nullptr && state.globals->sampleRate > 0.0f ? state.globals->sampleRate : 44100.0f;
    // 441 Hz at a rate of 44100 Hz gives o = 0.0314 and k = 0.0628, a full turn in 100 samples. A
    // negative shift turns the pair backwards, which swaps the sidebands.
    const float k = StepOf (shift * VoiceDsp::pi / rate);
    // The pair turns by 2 o a sample with its sine half a step (o) ahead of
    // its cosine: (s - c sin o) / cos o is the sine in quadrature with c, at
    // every shift, which keeps the unwanted sideband down at high shifts too.
    const float sinHalf = 0.5f * k;
    // The floor of 0.25 keeps the root away from 0 and limits the factor to 2.
    const float inverseCosHalf = 1.0f / std::sqrt (std::max (0.25f, 1.0f - sinHalf * sinHalf));

    if (SilenceScan::IsZero (x, frames) && state.chainA.IsAtRest() && state.chainB.IsAtRest())
    {
        // The chains are at rest: silence comes out, and only the oscillator turns.
        for (int j = 0; j < frames; ++j)
        {
            state.cosine -= state.sine * k;
            state.sine += k * state.cosine;
        }
        for (float* block : out)
            std::fill (block, block + frames, 0.0f);
        return;
    }

    for (int j = 0; j < frames; ++j)
    {
        state.cosine -= state.sine * k;
        // This step needs the cosine just updated above; with the old one the pair would grow a
        // little each sample instead of holding its amplitude.
        state.sine += k * state.cosine;
        const float a = state.chainA.Run (chainACoefficients, x[j]) * state.cosine;
        const float b = (state.sine - state.cosine * sinHalf) * inverseCosHalf * state.chainB.Run (chainBCoefficients, x[j]);
        const float upper = a + b;
        const float lower = a - b;
        out[upperOutput][j] = upper;
        out[lowerOutput][j] = lower;
        // Mixture 0 gives the upper sideband alone and 1 the lower; 0.25 is a quarter lower and
        // three quarters upper.
        out[mixedOutput][j] = mixture * lower + (1.0f - mixture) * upper;
    }
}

} // namespace NORVELL_VEXEL
