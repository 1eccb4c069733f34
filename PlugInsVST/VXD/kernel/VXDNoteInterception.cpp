/*
 * Decides whether a note command is consumed before it is played, and silences choked voices when
 * it is not. InterceptNote offers the command to the recorder first, then to the roller, and
 * either can end the matter by consuming it. Only a note-on that passes both reaches ChokeTracks,
 * so an erased or rolled note cuts nothing here.
 */
#include "VXDNoteInterception.h"

#include "KernelCommands.h"
#include "PluginSoftwareKernel.h"
#include "SequencerEngine.h"
#include "VXDGlobalInstances.h"
#include "VXDKernelBindings.h"
#include "VXDProgram.h"
#include "Voice.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

/** The kernel's internal event that stops one voice (after this block's render). */
constexpr uint32_t killVoiceEvent = 76;
} // namespace

VXDNoteInterception::VXDNoteInterception (PluginSoftwareKernel& owner, VXDKernelBindings& kernelBindings, SequencerEngine& engine,
                                          VXDProgram (&trackPrograms)[trackCount], VXDGlobalInstances& instances) noexcept
    : kernel (owner), bindings (kernelBindings), sequencer (engine), programs (trackPrograms), globalInstances (instances)
{
}

bool VXDNoteInterception::InterceptNote (int b1, int b2, int b3, int opcode) noexcept
{
    // Drops the channel: 0x93 becomes 0x90. A note-on with velocity 0 does not count as one,
    // following the MIDI convention that it is a release.
    const int status = b1 & 0xf0;
    const bool aftertouch = status == 0xa0 || status == 0xd0;
    const bool noteOn = status == 0x90 && b3 > 0;

    // The sequencer's own events are left out, so playback is not recorded again.
    if (! aftertouch && opcode != KernelOpcode::sequencerEvent && bindings.ReadParameter (P::record) != 0.0f)
    {
        const bool rollerActive = bindings.ReadParameter (P::rollerOff) == 0.0f;
        // While the roller is active, notes with the midiEvent opcode skip the recorder; those
        // from other sources still reach it.
        if ((! rollerActive || opcode != KernelOpcode::midiEvent)
            && ! sequencer.RecordNote ((uint8_t) b1, (uint8_t) b2, (uint8_t) b3))
            return true;  // erased, not played
    }

    // Aftertouch goes to the roller whatever its source, but notes only when they come as control
    // events.
    if ((opcode == KernelOpcode::controlEvent || aftertouch) && sequencer.RollerNote ((uint8_t) b1, (uint8_t) b2, (uint8_t) b3))
        return true;

    if (noteOn && (opcode == KernelOpcode::midiEvent || opcode == KernelOpcode::controlEvent || opcode == KernelOpcode::sequencerEvent))
        ChokeTracks (b2);
    return false;
}

// Finds each track that would play the note and belongs to a choke group, then gates off the
// sounding voices of all tracks sharing a group with it, itself included.
void VXDNoteInterception::ChokeTracks (int note) noexcept
{
    Voice* voices = kernel.GetVoices();
    for (int i = 0; i < trackCount; ++i)
    {
        const uint32_t mask = globalInstances.GetChokeMask (i);
        if (mask == 0 || note < programs[i].GetLowNote() || note > programs[i].GetHighNote())
            continue;
        for (int j = 0; j < trackCount; ++j)
        {
            // Each mask bit is a group, and one common bit is enough: masks 3 and 2 share a group,
            // 1 and 2 do not.
            if ((globalInstances.GetChokeMask (j) & mask) == 0)
                continue;
            const int low = programs[j].GetLowNote();
            const int high = programs[j].GetHighNote();
            for (int v = 0; v < voiceCount; ++v)
            {
                Voice& voice = voices[v];
                const int state = voice.GetState();
                const bool sounding = state == Voice::stateGateOn || state == Voice::stateSounding
                                   || state == Voice::stateGateOff || state == Voice::stateReleasing;
                // The note must lie in the range of the voice's own track, which can differ from
                // the range that matched the new note.
                if (! sounding || voice.GetTrack() != j || voice.GetNote() < low || voice.GetNote() > high)
                    continue;
                // The gate goes off, so the amplifiers fade this block out; a voice of
                // another track then stops after the block. The playing track's own
                // voice is taken over by the new note.
                voice.Gate (voice.GetNote(), 0.0f);
                // A negative result means the stop event was not written, so there is nothing to
                // commit.
                if (j != i && kernel.GetEventStream().WriteWord (voice.StopEventWord ((int) killVoiceEvent, kernel.GetKernelId())) >= 0)
                    kernel.GetEventStream().Commit();
            }
        }
    }
}

} // namespace NORVELL_VEXEL
