/*
 * Plays a track's sample instrument at the voice's pitch, one block at a time. Init registers the
 * state with the kernel's SampleInstrumentBank and has it choose the layers for the note; Process
 * then derives a ratio from pitch and modulation, lets the bank render raw frames into its chunks
 * and interpolates those to the output ports. The registry index links the two sides: while it is
 * -1, or there is no bank, the outputs are zeros. Release gives the index back.
 */
#include "SampleOscillatorModule.h"

#include "VXD/modules/runtime/EngineBlock.h"
#include "InterpolateFifthOrder.h"
#include "SampleInstrumentBank.h"
#include "SampleOscillatorWords.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/curves/PitchTables.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/voice/VoiceModuleContext.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
SampleOscillatorState& StateOf (ModuleSlot& slot) noexcept { return static_cast<SampleOscillatorState&> (slot); }

constexpr int blockFrames = EngineBlock::frames;
constexpr float initialRatio = 4.0f;
constexpr float initialFramesPerBlock = 128.0f;
// Must agree with the bank, which puts the frame at the truncated play position at chunk frame 4;
// the frames before it serve as earlier neighbours for the interpolation.
constexpr int chunkLead = 4;

SampleInstrumentBank* BankOf (const SampleOscillatorState& state) noexcept
{
    return state.globals != nullptr ? state.globals->sampleBank : nullptr;
}
} // namespace

ModuleKindFunctions SampleOscillatorModule::GetFunctions() noexcept
{
    // The offset of the ports is measured on a real object, as the difference between two
    // addresses inside it.
    SampleOscillatorState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.release = &Release;
    functions.stateSize = (uint32_t) sizeof (SampleOscillatorState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

// The ratio counts output frames per raw frame, so the sign is flipped: a higher pitch needs a
// smaller ratio. The lower clamp limits how many raw frames one block reads, since 0.25 already
// means 32 / 0.25 = 128. A non-finite pitch gives 1, because a NaN would slip through the clamp
// into the read position.
float SampleOscillatorModule::GetRatio (float semitones) noexcept
{
    if (! std::isfinite (semitones))
        return 1.0f;
    return std::clamp (SemitoneToRatio120 (-semitones), minimumRatio, maximumRatio);
}

void SampleOscillatorModule::ClearOutputs (SampleOscillatorState& state) noexcept
{
    for (PortBuffer* port : state.ports)
        if (VoiceModuleContext::IsWritable (port))
            std::fill (port->values, port->values + blockFrames, 0.0f);
}

int SampleOscillatorModule::Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    SampleOscillatorState& state = StateOf (slot);
    state.Attach (record, voice, ModuleKinds::sampleOscillator, &globals);
    // The next gate counts as rising, whatever the input did before.
    state.slotWord &= ~ModuleSlot::gateAnyBit;
    state.noteOn = 0;
    state.pendingNoteOn = 0;

    SampleInstrumentBank* bank = globals.sampleBank;
    // With keepStateFlag set, the ratio and the registry index carry over from before; otherwise
    // they start afresh. Register gives -1 when its 16 entries are taken, and the oscillator then
    // stays silent.
    if ((state.flags & ModuleSlot::keepStateFlag) == 0)
    {
        state.ratio = initialRatio;
        state.previousRatio = 0.0f;
        state.quality = 1;
        state.framesPerBlock = initialFramesPerBlock;
        state.registryIndex = bank != nullptr ? bank->Register (&state) : -1;
    }

    // Track row 1 plays instrument 0. The instrument and velocity are set before SelectLayers,
    // which chooses among the layers of this oscillator's instrument.
    state.instrument = VoiceModuleContext::GetTrackRow (state) - 1;
    int note = 0, velocity = 0;
    globals.GetVoiceNoteFields (voice, note, velocity);
    state.velocity = (float) velocity;

    if (bank != nullptr && state.registryIndex >= 0)
    {
        const ModuleStateWords block = VoiceModuleContext::GetBlock (state);
        bank->SelectLayers (state.registryIndex, block.GetInt (SampleOscillatorWords::playMode), state.velocity,
                            block.GetInt (SampleOscillatorWords::matrixColumn), block.GetInt (SampleOscillatorWords::matrixRow),
                            block.GetInt (SampleOscillatorWords::sampleCount1), block.GetInt (SampleOscillatorWords::sampleCount2));
    }
    ClearOutputs (state);
    return 0;
}

void SampleOscillatorModule::Release (ModuleSlot& slot) noexcept
{
    SampleOscillatorState& state = StateOf (slot);
    // The bank holds a pointer to this state, so it has to be unregistered while the state still
    // exists.
    if (SampleInstrumentBank* bank = BankOf (state))
        bank->Unregister (&state);
    state.registryIndex = -1;
}

void SampleOscillatorModule::Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                                      const uint8_t* inputCounts) noexcept
{
    SampleOscillatorState& state = StateOf (slot);
    SampleInstrumentBank* bank = BankOf (state);
    if (bank == nullptr || state.registryIndex < 0 || inputCounts == nullptr || connections == nullptr || sources == nullptr)
    {
        ClearOutputs (state);
        return;
    }

    const int gates = inputCounts[gateInput];
    if (gates > 0)
    {
        // A pending note-on is used up by one block; a rising gate starts a note as well. With no
        // gate connected, noteOn stays 0 and the pending value is left waiting.
        state.noteOn = state.pendingNoteOn;
        state.pendingNoteOn = 0;
        if (state.DetectGate (sources, gates) == ModuleSlot::risingGateEdge)
            state.noteOn = 1;
    }
    else
    {
        state.noteOn = 0;
    }

    float pitchModulation = 0.0f;
    if (inputCounts[pitchInput] > 0)
    {
        float sums[inputCount][4];
        state.SumModulationInputs (connections, sources, inputCounts, inputCount, sums);
        pitchModulation = sums[pitchInput][0];
        state.velocityValue = sums[velocityInput][0];
    }

    const float pitch = (float) VoiceModuleContext::GetBlock (state).GetInt (SampleOscillatorWords::pitchFactor);
    // The old ratio is saved before it is overwritten, so both ends of the change are at hand
    // during this block.
    state.previousRatio = state.ratio;
    state.ratio = GetRatio (pitch + pitchModulation * pitchRange);
    state.framesPerBlock = (float) blockFrames / state.ratio;

    // A true result means silence, so the interpolation is skipped and zeros are written directly.
    if (bank->RenderLayers (state.registryIndex))
    {
        ClearOutputs (state);
        return;
    }
    // The position the chunk was read from, after a note start moved it there.
    const float position = bank->GetBlockStartPosition (state.registryIndex);

    // The chunk starts 4 frames before the truncated position.
    const float step = state.framesPerBlock / (float) blockFrames;
    // Position 100.25 gives 0.25 + 4 = 4.25, a quarter of the way from raw frame 100 to 101. At
    // 128 frames per block the step is 4, so the last p is 4.25 + 31 * 4 = 128.25 and the furthest
    // read is chunk frame 130, inside the 136.
    const float start = position - std::trunc (position) + (float) chunkLead;
    const float* chunks[2] = { bank->GetLeftChunk(), bank->GetRightChunk() };
    // The chunks array has two entries, so portCount must not exceed 2. Each channel restarts from
    // the same position, which keeps left and right in step.
    for (int channel = 0; channel < SampleOscillatorState::portCount; ++channel)
    {
        PortBuffer* port = state.ports[channel];
        if (! VoiceModuleContext::IsWritable (port))
            continue;
        const float* chunk = chunks[channel];
        float p = start;
        for (int j = 0; j < blockFrames; ++j)
        {
            // p is positive here, so the cast rounds down and t lies from 0 up to 1 between
            // chunk[i] and chunk[i + 1].
            const int i = (int) p;
            const float t = p - (float) i;
            port->values[j] = InterpolateFifthOrder (t, chunk[i - 1], chunk[i], chunk[i + 1], chunk[i + 2]);
            p += step;
        }
    }
}

} // namespace NORVELL_VEXEL
