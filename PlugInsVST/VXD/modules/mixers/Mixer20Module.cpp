/*
 * Mixes 20 stereo inputs into a main pair and 20 buses, one block of 32 frames per ProcessBlock
 * call. Each call clears the old output, finds silent inputs, moves every active input's gain
 * towards its target and adds the result to its destination. Gains, peaks, silence bits and a copy
 * of the last settings stay in the state, which lets an unchanged silent block skip the input
 * pass. Init comes first; GetMeters, GetWrittenBuses and GetBus then read what the last block
 * left.
 */
#include "Mixer20Module.h"

#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/SilenceScan.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int frames = Mixer20State::frameCount;

Mixer20State& StateOf (ModuleSlot& instance) noexcept { return static_cast<Mixer20State&> (instance); }

// Null stands for both a missing buffer and the silent one, which others read as silence and so
// must not be written.
float* Writable (PortBuffer* buffer) noexcept
{
    return buffer != nullptr && ! IsSilentBuffer (buffer) ? buffer->values : nullptr;
}

bool IsSilent (const float* samples) noexcept
{
    // The pointer test comes first and spares the scan for sides that have no input.
    return samples == SilentSamples() || SilenceScan::IsSilent (samples, frames);
}

void AccumulatePeak (float (&meter)[2], const float* left, const float* right) noexcept
{
    // Starts from the stored values, so a peak holds over many blocks until the meters are reset.
    float peakLeft = meter[0];
    float peakRight = meter[1];
    for (int i = 0; i < frames; ++i)
    {
        peakLeft = std::max (peakLeft, std::fabs (left[i]));
        peakRight = std::max (peakRight, std::fabs (right[i]));
    }
    meter[0] = peakLeft;
    meter[1] = peakRight;
}
} // namespace

ModuleKindFunctions Mixer20Module::GetFunctions() noexcept
{
    Mixer20State probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.stateSize = (uint32_t) sizeof (Mixer20State);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int Mixer20Module::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    Mixer20State& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    std::fill (std::begin (state.gains), std::end (state.gains), 0.0f);
    for (auto& meter : state.meters)
        meter[0] = meter[1] = 0.0f;
    for (auto& bus : state.buses)
        for (PortBuffer& side : bus)
            side = PortBuffer (PortBuffer::layoutBlock);
    state.smoothedMaster = 0.0f;
    state.meterReset = 0;
    state.clearedWord = 0;
    state.silentLastBlock = 0;
    state.busesWritten = 0;
    // While this is 0 the first block cannot count as unchanged, so the kept words and factors
    // need no clearing here.
    state.inputsKept = 0;
    return 0;
}

void Mixer20Module::Process (ModuleSlot& instance, const ModuleConnectionEntry*, PortBuffer* const*, const uint8_t*) noexcept
{
    Mixer20State& state = StateOf (instance);
    for (PortBuffer* port : state.ports)
        if (float* out = Writable (port))
            std::fill (out, out + frames, 0.0f);
}

void Mixer20Module::ProcessBlock (ModuleSlot& instance, const Input* inputs, const float* inputGains, float masterLevel) noexcept
{
    using namespace Mixer20Words;
    Mixer20State& state = StateOf (instance);
    const ModuleStateWords values = state.record != nullptr ? ModuleStateWords (*state.record) : ModuleStateWords();

    // A mixer without an output buffer of its own still fills its buses.
    alignas (16) float scratch[2][frames];
    // Each side is checked separately, so one may go to its port while the other goes to scratch.
    float* mainLeft = Writable (state.ports[0]);
    float* mainRight = Writable (state.ports[1]);
    if (mainLeft == nullptr)
        mainLeft = scratch[0];
    if (mainRight == nullptr)
        mainRight = scratch[1];
    std::fill (mainLeft, mainLeft + frames, 0.0f);
    std::fill (mainRight, mainRight + frames, 0.0f);
    // Only the buses written last block need clearing: the others hold zeros still.
    for (uint32_t written = state.busesWritten; written != 0; written &= written - 1)
        for (PortBuffer& side : state.buses[std::countr_zero (written)])
            std::fill (std::begin (side.values), std::end (side.values), 0.0f);
    // From here on the bits collect only the buses this block adds to.
    state.busesWritten = 0;

    // The reset asked for by GetMeters happens here, before any new peak is gathered.
    if (state.meterReset != 0)
    {
        for (auto& meter : state.meters)
            meter[0] = meter[1] = 0.0f;
        state.meterReset = 0;
    }

    const bool metering = values.GetInt (computePeak) != 0;
    // The inputs' words, read once: in one copy when the block holds them all.
    uint32_t words[Mixer20State::inputCount * inputWords];
    // Block bytes count from the first stored word, hence the subtraction; times 4 turns words
    // into bytes. A null result falls back to reading word by word.
    if (const uint8_t* block = values.GetBlockBytes ((size_t) (Gain (0) - ModuleStateWords::firstWord) * 4, sizeof (words)))
        std::memcpy (words, block, sizeof (words));
    else
        for (int w = 0; w < Mixer20State::inputCount * inputWords; ++w)
            words[w] = values.GetBits (Gain (0) + w);
    const auto word = [&words] (int index) { return words[index - Gain (0)]; };
    float factors[Mixer20State::inputCount];
    for (int k = 0; k < Mixer20State::inputCount; ++k)
        factors[k] = inputGains != nullptr ? inputGains[k] : 1.0f;

    uint32_t silentInputs = 0;
    for (int k = 0; k < Mixer20State::inputCount; ++k)
    {
        const float* inLeft = inputs != nullptr && inputs[k].left != nullptr ? inputs[k].left : SilentSamples();
        const float* inRight = inputs != nullptr && inputs[k].right != nullptr ? inputs[k].right : SilentSamples();
        // Both sides must be silent: an input with sound on one side only is still mixed.
        if (IsSilent (inLeft) && IsSilent (inRight))
            silentInputs |= 1u << k;
    }

    // Silent again, with the words and factors of a silent last block: the
    // inputs' pass would set every gain and meter to what it holds already.
    constexpr uint32_t allInputs = (1u << Mixer20State::inputCount) - 1;
    // The comparison is by bits, and any changed level, mute, solo, output or factor ends the
    // shortcut.
    const bool unchanged = state.inputsKept != 0 && std::memcmp (words, state.lastInputWords, sizeof (words)) == 0
                           && std::memcmp (factors, state.lastFactors, sizeof (factors)) == 0;
    const bool settled = silentInputs == allInputs && state.silentLastBlock == allInputs && unchanged;
    if (! unchanged)
    {
        std::memcpy (state.lastInputWords, words, sizeof (words));
        std::memcpy (state.lastFactors, factors, sizeof (factors));
        state.inputsKept = 1;
    }

    bool anySolo = false;
    // One pass over all inputs must finish before mixing, since a solo on a late input also
    // silences the earlier ones.
    for (int k = 0; k < Mixer20State::inputCount && ! settled; ++k)
        anySolo = anySolo || word (Solo (k)) != 0;

    for (int k = 0; k < Mixer20State::inputCount && ! settled; ++k)
    {
        // A soloed input is exempt too, so solo wins over its own mute.
        const bool exempt = word (Solo (k)) != 0 || k >= firstExemptInput;
        const bool muted = word (Mute (k)) != 0 && ! exempt;
        // Stays 0 for a muted input, which then fades out over the coming blocks instead of
        // stopping at once.
        float target = 0.0f;
        if (muted)
        {
            state.meters[k][0] = 0.0f;
            state.meters[k][1] = 0.0f;
        }
        else
        {
            float gain;
            const uint32_t bits = word (Gain (k));
            std::memcpy (&gain, &bits, sizeof (gain));
            target = factors[k] * gain;
        }

        float& current = state.gains[k];
        const float* inLeft = inputs != nullptr && inputs[k].left != nullptr ? inputs[k].left : SilentSamples();
        const float* inRight = inputs != nullptr && inputs[k].right != nullptr ? inputs[k].right : SilentSamples();
        const uint32_t bit = 1u << k;
        const bool silent = (silentInputs & bit) != 0;
        // Has to be read before the next line overwrites the bit. That update in turn precedes
        // every early exit, so skipped inputs keep a correct history.
        const bool risesFromSilence = (state.silentLastBlock & bit) != 0;
        state.silentLastBlock = silent ? state.silentLastBlock | bit : state.silentLastBlock & ~bit;
        // Only when both gains are 0 is there nothing to hear; a target of 0 with a positive
        // current gain still has to fade.
        if (! (target > 0.0f) && ! (current > 0.0f))
            continue;
        // Nothing to glide over: the next sound starts at the level set. A
        // sound that starts in this block after a silent one starts there too,
        // so a mute or a level set with its first note is heard on that note.
        if (silent)
        {
            current = target;
            continue;
        }
        // Current is left alone, so the input resumes from its earlier gain when the solo ends.
        if (anySolo && ! exempt)
            continue;
        if (risesFromSilence)
            current = target;

        // Each block covers 5 percent of the remaining distance. From 0 to a target of 1 this
        // gives 0.05, then 0.0975, with the step spreading the change over the 32 frames.
        const float next = current + (target - current) * gainSmoothing;
        const float step = (next - current) * (1.0f / (float) frames);

        const int output = (int32_t) word (Output (k));
        float* outLeft = mainLeft;
        float* outRight = mainRight;
        // Output 3 selects buses[2] and sets bit 2. Output 0 or a number out of range keeps the
        // main pair.
        if (output >= 1 && output <= Mixer20State::busCount)
        {
            outLeft = state.buses[output - 1][0].values;
            outRight = state.buses[output - 1][1].values;
            state.busesWritten |= 1u << (output - 1);
        }

        // Plain loops over the block, so that they vectorise.
        alignas (16) float left[frames], right[frames];
        for (int i = 0; i < frames; ++i)
        {
            const float gain = current + step * (float) i;
            left[i] = inLeft[i] * gain;
            right[i] = inRight[i] * gain;
        }
        for (int i = 0; i < frames; ++i)
        {
            outLeft[i] += left[i];
            outRight[i] += right[i];
        }
        // A muted input that is still fading is left out, so its meter stays at the zero set
        // above.
        if (metering && ! muted)
            AccumulatePeak (state.meters[k], left, right);
        current = next;
    }

    // Runs in every block, metering or not, so the value is current when metering is switched on.
    // It scales only the meter's copy; the main pair leaves here without the master level.
    state.smoothedMaster += (masterLevel - state.smoothedMaster) * masterSmoothing;
    if (metering)
    {
        alignas (16) float scaled[2][frames];
        for (int i = 0; i < frames; ++i)
        {
            scaled[0][i] = mainLeft[i] * state.smoothedMaster;
            scaled[1][i] = mainRight[i] * state.smoothedMaster;
        }
        AccumulatePeak (state.meters[Mixer20State::mainMeter], scaled[0], scaled[1]);
    }
}

const float (*Mixer20Module::GetMeters (ModuleSlot& instance) noexcept)[2]
{
    Mixer20State& state = StateOf (instance);
    // Only marks the meters for clearing, so the returned pointer shows the peaks until the next
    // ProcessBlock, and repeated calls before that see the same values.
    state.meterReset = 1;
    return state.meters;
}

uint32_t Mixer20Module::GetWrittenBuses (const ModuleSlot& instance) noexcept
{
    return static_cast<const Mixer20State&> (instance).busesWritten;
}

PortBuffer* Mixer20Module::GetBus (ModuleSlot& instance, int bus, int side) noexcept
{
    if (bus < 0 || bus >= Mixer20State::busCount || side < 0 || side > 1)
        return nullptr;
    // Points into the state itself, so the samples last only until the next block clears or
    // refills them.
    return &StateOf (instance).buses[bus][side];
}

} // namespace NORVELL_VEXEL
