/*
 * Mixes five channels into one audio block with gains that glide from block to block. Process
 * gathers one source and amount per channel and the level modulation, ApplyGains turns them into
 * target gains, and MixFiveRamped does the sum. The state carries the last targets between blocks,
 * so Init must run before the first Process.
 */
#include "MiniMixerModule.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/voice/VoiceDsp.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
MiniMixerState& StateOf (ModuleSlot& slot) noexcept { return static_cast<MiniMixerState&> (slot); }

void Raise (const ModuleSlot& slot, FatalErrorCodes codes) noexcept
{
    // Either pointer may be null, in which case the error is dropped and the caller still returns
    // normally.
    if (slot.globals != nullptr && slot.globals->fatalError != nullptr)
        slot.globals->fatalError->Raise (codes);
}

/** A control source (four values a block) is read as a block of its steps. */
void ReadBlock (const PortBuffer& source, float* block) noexcept
{
    // The shift by 3 holds each control value for eight frames: frames 0 to 7 read value 0, frames
    // 8 to 15 value 1.
    if (source.IsAudio())
        std::memcpy (block, source.values, VoiceDsp::blockFrames * sizeof (float));
    else
        for (int j = 0; j < VoiceDsp::blockFrames; ++j)
            block[j] = source.values[j >> 3];
}
} // namespace

ModuleKindFunctions MiniMixerModule::GetFunctions() noexcept
{
    MiniMixerState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.stateSize = (uint32_t) sizeof (MiniMixerState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int MiniMixerModule::Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    MiniMixerState& state = StateOf (slot);
    state.Attach (record, voice, ModuleKinds::miniMixer, &globals);
    std::fill (std::begin (state.previousGains), std::end (state.previousGains), 0.0f);
    // Makes ApplyGains start at its targets; with the zeros above alone the first block would fade
    // in.
    state.firstBlock = 1;
    return 0;
}

void MiniMixerModule::Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                               const uint8_t* inputCounts) noexcept
{
    MiniMixerState& state = StateOf (slot);
    PortBuffer* output = state.ports[0];
    if (output == nullptr)
    {
        Raise (state, missingOutput);
        return;
    }
    // The silent buffer is what unconnected channels read below, so mixing into it would put sound
    // on them.
    if (IsSilentBuffer (output))
        return;
    if (inputCounts == nullptr || connections == nullptr || sources == nullptr)
    {
        std::fill (std::begin (output->values), std::begin (output->values) + VoiceDsp::blockFrames, 0.0f);
        return;
    }

    // One connection per channel; a channel without one reads silence.
    alignas (16) float blocks[channelCount][VoiceDsp::blockFrames];
    const float* in[channelCount];
    float amounts[channelCount];
    int next = 0;
    for (int k = 0; k < channelCount; ++k)
    {
        // Set before the count is tested, so a skipped channel still has a readable block, and its
        // amount of 0 keeps it out of the sum.
        in[k] = SilentAudioBuffer()->values;
        amounts[k] = 0.0f;
        if (inputCounts[k] == 0)
            continue;
        if (sources[next] != nullptr)
        {
            ReadBlock (*sources[next], blocks[k]);
            in[k] = blocks[k];
            amounts[k] = (float) connections[next].amount * VoiceDsp::amountScale;
        }
        // Sources are packed in input order, so the full count is stepped over although only the
        // first is read. With counts 1, 0, 2 channel 2 reads sources[1] and next ends at 3.
        next += inputCounts[k];
    }

    float sums[1][4];
    // By now next has passed all channel connections and points at the first one of the level
    // input.
    state.SumModulationInputs (connections + next, sources + next, inputCounts + levelInput, 1, sums);
    // No modulation gives level 1, a sum of 0.5 gives 3, and sums of -0.25 or lower give 0, so the
    // level cannot invert the signal.
    const float level = std::max (0.0f, sums[0][0] * 4.0f + 1.0f);

    ApplyGains (state, output->values, in, amounts, level);
}

void MiniMixerModule::ApplyGains (MiniMixerState& state, float* out, const float* const (&in)[channelCount],
                                  const float (&amounts)[channelCount], float level) noexcept
{
    if (out == nullptr)
    {
        Raise (state, missingGainStageOutput);
        return;
    }
    const ModuleStateWords values = state.record != nullptr ? ModuleStateWords (*state.record) : ModuleStateWords();
    float gains[channelCount];
    for (int k = 0; k < channelCount; ++k)
        gains[k] = values.GetFloat (MiniMixerWords::Gain (k)) * amounts[k] * level;
    // With equal start and end gains the ramp is flat.
    if (state.firstBlock != 0)
        std::copy (std::begin (gains), std::end (gains), std::begin (state.previousGains));

    MixFiveRamped (out, in, state.previousGains, gains);
    // Stored only after the mix, which needs the old gains as its start.
    std::copy (std::begin (gains), std::end (gains), std::begin (state.previousGains));
    state.firstBlock = 0;
}

void MiniMixerModule::MixFiveRamped (float* out, const float* const (&in)[channelCount],
                                     const float (&previous)[channelCount], const float (&next)[channelCount]) noexcept
{
    if (out == nullptr)
        return;
    for (int j = 0; j < VoiceDsp::blockFrames; ++j)
    {
        // Runs from 0 to 31/32, so the target itself falls on the first frame of the next block.
        // From gain 0.2 to 0.6, frame 16 uses 0.4.
        const float ramp = (float) j / 32.0f;
        float sum = 0.0f;
        for (int k = 0; k < channelCount; ++k)
            sum += in[k][j] * (previous[k] + (next[k] - previous[k]) * ramp);
        out[j] = sum;
    }
}

} // namespace NORVELL_VEXEL
