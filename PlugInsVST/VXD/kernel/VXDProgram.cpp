/*
 * Renders one track by running its input through two insert effects in a row, with buffers the
 * program owns, so the result can be read from the track's output pair after phase 1. InitEffects
 * builds the inserts from their records and ResetEffects releases them; an insert that has no
 * globals counts as not initialised and passes its input through. A silence flag skips the whole
 * chain until a note-on clears it. The same class writes the default headers and values of the
 * track's sample, zone, group and instrument records.
 */
#include "VXDProgram.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBufferPool.h"
#include "Voice.h"

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// Copies the bytes because an offset into a byte array promises no alignment for a float.
void PutFloat (uint8_t* bytes, size_t offset, float value) noexcept { std::memcpy (bytes + offset, &value, sizeof (value)); }

/** The DSP defaults of an empty sample: root pitch 60, pitch mode 1, forward,
    no loop, loop points and start 0, end 100 %, unity gain. */
void DefaultSample (uint8_t* dsp, size_t size) noexcept
{
    // Everything not set below stays 0. The last write covers bytes 40 to 43, so the record needs
    // at least 44 bytes.
    std::memset (dsp, 0, size);
    PutFloat (dsp, 4, 60.0f);
    dsp[8] = 1;
    dsp[9] = 1;
    dsp[10] = 0;
    PutFloat (dsp, 36, 100.0f);
    PutFloat (dsp, 40, 1.0f);
}

/** An empty zone: all notes and velocities, mode 0, matrix 6 x 6 x 6, no
    thresholds, no samples, none chosen yet. */
void DefaultZone (uint8_t* dsp, size_t size) noexcept
{
    // Bytes of 0xff read as -1 in a signed integer of any width, which is how the fields left
    // untouched below come to mean none. Byte 43 is written too, so at least 44 bytes are needed.
    std::memset (dsp, 0xff, size);
    const uint8_t head[8] = { 0, 127, 0, 127, 0, 6, 6, 6 };
    std::memcpy (dsp, head, sizeof (head));
    dsp[43] = 0;
}

/** An empty group: matrix position and integers 0, no zones. */
void DefaultGroup (uint8_t* dsp, size_t size) noexcept
{
    // The second fill overwrites the first 36 bytes of the first one; what follows them stays at
    // 0xff, the mark for no zone.
    std::memset (dsp, 0xff, size);
    std::memset (dsp, 0, 36);
}
} // namespace

VXDProgram::VXDProgram() noexcept
    : insertOutputs { PortBuffer (PortBuffer::layoutBlock), PortBuffer (PortBuffer::layoutBlock) },
      trackOutputs { PortBuffer (PortBuffer::layoutBlock), PortBuffer (PortBuffer::layoutBlock) }
{
}

VXDProgram::~VXDProgram() = default;

void VXDProgram::OnInit() noexcept
{
    InitSampleHeaders();
}

void VXDProgram::InitEffects() noexcept
{
    if (globals == nullptr)
        return;
    for (int i = 0; i < insertCount; ++i)
    {
        EffectContainer& insert = inserts[i];
        // The pair a load of the slot's record took from the pool goes back:
        // the slot writes into the track's own buffers from here on.
        if (globals->portPool != nullptr)
            for (PortBuffer* port : insert.ports)
                globals->portPool->Release (port);
        insert.Init (EffectSlot::effectKind, globals);
        // The ports are overwritten only after the release above, because the pool's pair could no
        // longer be found through them afterwards.
        insert.ports[0] = SilentAudioBuffer();
        insert.ports[1] = SilentAudioBuffer();
        insert.flags &= ~ModuleSlot::keepStateFlag;
        // The loop index picks the record as well: insert 0 is built from instance 49 and insert 1
        // from instance 50.
        ModuleInit (insert, EffectSlot::effectKind, GetInstanceRecord (firstInsertInstance + i), 0, *globals);
    }
}

void VXDProgram::ResetEffects() noexcept
{
    for (EffectContainer& insert : inserts)
        if (insert.globals != nullptr)
            ModuleRelease (insert);
    SilenceBuffers();
    ResetSampleRecords (false);
}

void VXDProgram::SilenceBuffers() noexcept
{
    for (PortBuffer* buffer : { &insertOutputs[0], &insertOutputs[1], &trackOutputs[0], &trackOutputs[1] })
        *buffer = PortBuffer (PortBuffer::layoutBlock);
    // Makes the next silent block write its zeros itself instead of relying on an earlier clear.
    outputsZero = false;
}

void VXDProgram::InitSampleHeaders() noexcept
{
    ResetSampleRecords (true);
}

void VXDProgram::ResetSampleRecords (bool withInstrument) noexcept
{
    // Rows are one-based here, so track 0 uses row 1.
    const int row = GetTrack() + 1;
    auto reset = [&] (int first, int count, void (*defaults) (uint8_t*, size_t))
    {
        for (int n = 0; n < count; ++n)
            if (ModuleInstance* record = GetImage().GetRecord (first + n))
            {
                record->Init (row, first + n, globals);
                defaults (record->dspValues, record->dspCapacity);
            }
    };
    reset (ProgramImage::firstSampleInstance, ProgramImage::sampleCount, &DefaultSample);
    reset (ProgramImage::firstZoneInstance, ProgramImage::zoneCount, &DefaultZone);
    reset (ProgramImage::firstGroupInstance, ProgramImage::groupCount, &DefaultGroup);
    // Kept out of an effects reset, which therefore leaves the instrument record as it is.
    if (withInstrument)
        if (ModuleInstance* record = GetImage().GetRecord (ProgramImage::instrumentInstance))
        {
            record->Init (row, ProgramImage::instrumentInstance, globals);
            std::memset (record->dspValues, 0xff, record->dspCapacity);  // no zone groups
        }
}

bool VXDProgram::GetOutputBuffers (PortBuffer*& left, PortBuffer*& right) noexcept
{
    left = &trackOutputs[0];
    right = &trackOutputs[1];
    return true;
}

bool VXDProgram::GetOutputSamples (float*& left, float*& right) noexcept
{
    left = trackOutputs[0].values;
    right = trackOutputs[1].values;
    return true;
}

int VXDProgram::OnNote (int, int, bool on) noexcept
{
    // A note-off changes nothing, so the inserts keep running afterwards and their tails can sound
    // until MarkSilent is called.
    if (on)
        silent = false;
    return 0;
}

ModuleSlot* VXDProgram::GetModule (int instance) noexcept
{
    if (instance == firstInsertInstance || instance == firstInsertInstance + 1)
        return &inserts[instance - firstInsertInstance];
    return nullptr;
}

void VXDProgram::RunInsert (int insert, PortBuffer* const* inputs) noexcept
{
    PortBuffer* outputs[2];
    if (insert == 0)
    {
        outputs[0] = &insertOutputs[0];
        outputs[1] = &insertOutputs[1];
    }
    else
    {
        outputs[0] = &trackOutputs[0];
        outputs[1] = &trackOutputs[1];
    }
    EffectContainer& container = inserts[insert & 1];
    if (container.globals == nullptr)
    {
        // Never initialised: pass the input through.
        for (int channel = 0; channel < 2; ++channel)
        {
            // A missing input pair or a missing channel is read as silence.
            const PortBuffer* in = inputs != nullptr && inputs[channel] != nullptr ? inputs[channel] : SilentAudioBuffer();
            std::memcpy (outputs[channel]->values, in->values, sizeof (outputs[channel]->values));
        }
        return;
    }
    EffectSlot::Process (container, inputs, outputs, PortBuffer::blockFrames);
}

void VXDProgram::Process (int phase, float*, PortBuffer* const* inputPair) noexcept
{
    if (phase != 1)
        return;
    if (silent)
    {
        // The zeros are written in the first silent block and stand for the following ones, as
        // long as nothing else writes the pair.
        if (! outputsZero)
        {
            std::memset (trackOutputs[0].values, 0, sizeof (trackOutputs[0].values));
            std::memset (trackOutputs[1].values, 0, sizeof (trackOutputs[1].values));
            outputsZero = true;
        }
        return;
    }
    // Cleared before the inserts write, so that a later MarkSilent leads to a fresh clear of the
    // output pair.
    outputsZero = false;
    RunInsert (0, inputPair);
    // Insert 2 reads what insert 1 has just written, so the two runs cannot change places.
    PortBuffer* chain[2] = { &insertOutputs[0], &insertOutputs[1] };
    RunInsert (1, chain);
    // A held track fades out over the blocks before its voices are stopped.
    if (IsFadeOutRequested())
        ApplyFade (&trackOutputs[0], &trackOutputs[1]);
}

float VXDProgram::GetNoteLevel (int note) const noexcept
{
    if (voices == nullptr)
        return 0.0f;
    // The voices are searched across tracks, hence the test of both track and note. With several
    // voices on the same note, the first in the array gives the level.
    for (int v = 0; v < voiceCount; ++v)
        if (voices[v].GetTrack() == GetTrack() && voices[v].GetNote() == note)
            return voices[v].GetGateLevel();
    return 0.0f;
}

} // namespace NORVELL_VEXEL
