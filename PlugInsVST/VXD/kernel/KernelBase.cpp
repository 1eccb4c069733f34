/*
 * Executes the commands and events of one kernel. Command bytes pass through one parser per source
 * queue, and the execute calls take words from the event stream or the voice stream and dispatch
 * them by opcode, each command reading its further words from the stream it came from. Voice
 * allocation, track state changes and record writes are handed to the allocator, trackLifecycle
 * and recordWriter, which work alongside the slots, programs and voices kept here. BindVoices must
 * come before Start, which does its setup once. A raised fatal error ends both parsing and
 * execution.
 */
#include "KernelBase.h"

#include "VXD/modules/handlers/ParameterWord.h"
#include "KernelCommands.h"
#include "KernelEventWord.h"
#include "KernelRecordWriter.h"
#include "KernelTrackLifecycle.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/modules/runtime/ModuleCatalogue.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "ModulePortTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/runtime/PortBufferPool.h"
#include "Program.h"
#include "Voice.h"
#include "VoiceSlotList.h"
#include "VoiceWord.h"

#include "platform/win/PerformanceCounter.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{

constexpr int noteOffStatus = 8;
constexpr int noteOnStatus = 9;
constexpr int polyPressureStatus = 10;
constexpr int controlChangeStatus = 11;
constexpr int channelPressureStatus = 13;
constexpr int pitchBendStatus = 14;
constexpr int systemStatus = 15;
constexpr int clockStart = 10;
constexpr int clockStop = 12;



using namespace KernelEventWord;

// Looks at the low 16 bits alone, so callers shift the word to convert its upper half. An input of
// 0 gives -0.5.
float Normalised16 (uint32_t value) noexcept
{
    return (float) (value & 0xffffu) * ParameterWord::scale - 0.5f;
}
} // namespace

// Stores both costs as given, whereas ExecuteVoiceCost multiplies its 16-bit fields by 256 first.
// A channel out of range is ignored.
void KernelBase::ParserSink::SetVoiceCost (int channel, uint32_t first, uint32_t second)
{
    if (channel >= 0 && channel < trackCount)
    {
        kernel.voiceCosts[channel][0] = first;
        kernel.voiceCosts[channel][1] = second;
    }
}

KernelBase::KernelBase (int id, KernelGlobals* kernelGlobals, ModulePortTable* ports)
    : globals (kernelGlobals), portTable (ports), kernelId (id)
{
    // The globals keep a pointer to this kernel's member, so the kernel must outlive their use of
    // it.
    globals->fatalError = &fatalError;
    for (int s = 0; s < trackCount; ++s)
    {
        slots[s].heldNotes.SetSlotNumber (s);
        // Each send starts on the silent buffer, so GetSendBuffer has a buffer to return before
        // any routing is set.
        for (auto& send : slots[s].sends)
            send = SilentAudioBuffer();
    }
}

KernelBase::~KernelBase() = default;

void KernelBase::SetTrackProgram (int trackSlot, Program* program) noexcept
{
    // Stores just the pointer. Start runs Init and the registration for the programs present by
    // then, so a program set later gets neither from here.
    if (trackSlot >= 0 && trackSlot < trackCount)
        programs[trackSlot] = program;
}

void KernelBase::BindVoices (Voice* voiceTable, VoiceSlotList* slotList) noexcept
{
    // Start hands this table to the programs and initialises its voices. Without a table the
    // programs are told of 0 voices.
    voices = voiceTable;
    voiceSlotList = slotList;
    VoiceAllocator::Context context;
    context.kernelId = kernelId;
    context.globals = globals;
    context.stream = &voiceEvents;
    context.fatalError = &fatalError;
    context.slots = slotList;
    context.voices = voiceTable;
    context.programs = programs;
    context.costs = voiceCosts;
    // Passed by address because FillFreeResources writes the counts later, during Start.
    context.freeResources = &freeResources;
    allocator.Bind (context);
}

//==============================================================================
void KernelBase::Start()
{
    // A second call does nothing, so the held state and the voices of a running kernel are not
    // reset.
    if (started)
        return;
    started = true;

    clockAtStart = platform::PerformanceCounter::QueryCounter();
    for (auto& slot : slots)
        for (auto& send : slot.sends)
            send = SilentAudioBuffer();
    // Set before OnStart, which can therefore already reach the kernel through the globals.
    globals->kernel = this;
    OnStart();
    if (kernelId == 1)
        FillFreeResources();
    // Must precede the loop below, which registers and initialises whatever programs[] holds by
    // then.
    BindTrackPrograms();

    for (int s = 0; s < trackCount; ++s)
    {
        TrackSlot& slot = slots[s];
        slot.noteHold = 0;
        // An empty slot is registered too, as null, so the globals do not keep an older program
        // for it.
        globals->RegisterProgram (s, programs[s]);
        std::memset (slot.scratch, 0, sizeof (slot.scratch));
        if (programs[s] != nullptr)
        {
            programs[s]->Init (s, voices, voices != nullptr ? voiceCount : 0, globals, globals->statePools);
            globals->RegisterProgramAreas (s, programs[s]->GetProgramAreas());
        }
    }
    if (voices != nullptr)
        for (int v = 0; v < voiceCount; ++v)
            voices[v].Init (v, globals, globals->statePools);
}

// Takes a snapshot of what the pools have free. A missing pool leaves its counts as they were.
void KernelBase::FillFreeResources() noexcept
{
    if (globals->portPool != nullptr)
    {
        freeResources.audioBuffers = (uint16_t) globals->portPool->GetFreeCount (true);
        freeResources.controlBuffers = (uint16_t) globals->portPool->GetFreeCount (false);
    }
    if (globals->statePools != nullptr)
        for (int c = 0; c < ModuleStatePools::classCount; ++c)
            freeResources.stateClasses[c] = globals->statePools->GetFreeCount (c);
}

//==============================================================================
int KernelBase::ParseCommandBytes (const uint8_t* body, int byteCount, CommandSource source) noexcept
{
    // Each source has its own parser, so a command left half received from one queue is not
    // continued with bytes of the other.
    KernelCommandParser& parser = source == CommandSource::audioQueue ? audioParser : guiParser;
    // A null body or a count of 0 returns pending, the same as bytes that end in the middle of a
    // command.
    int result = KernelCommandParser::resultPending;
    if (body == nullptr)
        return result;
    for (int i = 0; i < byteCount; ++i)
    {
        if (fatalError.IsStopped())
            return result;
        result = parser.ParseByte (body[i]);
        // The bytes after this one are not parsed, so the caller has to act on this result.
        if (result == KernelCommandParser::resultStreamFull)
            return result;
        if (result == KernelCommandParser::resultNoLength)
        {
            // Without a length there is no telling where the next command starts, so parsing
            // cannot go on.
            fatalError.Raise (EngineFatalCode::unknownLongCommand);
            return result;
        }
    }
    return result;
}

//==============================================================================
int KernelBase::TakeWords (uint32_t* out, int count) noexcept
{
    // Reads from the stream being executed, not from a fixed one. A negative result means the
    // words are not there, which the callers turn into -2.
    return executing->Read (out, count, false);
}

bool KernelBase::WriteEvent (uint32_t word) noexcept
{
    // The word is committed after the write has succeeded; on a full stream nothing is committed
    // and the caller must deal with false.
    if (eventStream.WriteWord (word) < 0)
        return false;
    eventStream.Commit();
    return true;
}

int KernelBase::ExecuteEvents() noexcept
{
    const int result = Execute (eventStream);
    // Kills that found the stream full are run once it has been worked through, so they follow the
    // events queued ahead of them.
    ExecutePendingKills();
    return result;
}

void KernelBase::ExecutePendingKills() noexcept
{
    // A kill may be asked while these run (a pad release): the loop takes it too.
    while (pendingKillMask != 0)
    {
        // Takes the lowest waiting voice first: mask 0b0110 gives voice 1, then voice 2.
        const int v = std::countr_zero ((unsigned) pendingKillMask);
        // The bit is cleared before the kill runs. Cleared afterwards, it would wipe out a new
        // kill asked for the same voice in the meantime.
        pendingKillMask = (uint16_t) (pendingKillMask & ~(1u << v));
        ExecuteKillVoice (pendingKills[v], true);
    }
}

int KernelBase::ExecuteVoiceEvents() noexcept
{
    return Execute (voiceEvents);
}

int KernelBase::Execute (KernelEventStream& stream) noexcept
{
    // A command that takes further words reads them from the stream it came from.
    executing = &stream;
    const int result = ExecuteFrom (stream);
    // The event stream is the resting value, so TakeWords does not stay pointed at the voice
    // stream after a voice run.
    executing = &eventStream;
    return result;
}

int KernelBase::ExecuteFrom (KernelEventStream& stream) noexcept
{
    int result = 0;
    while (stream.GetReadableCount() > 0 && ! fatalError.IsStopped())
    {
        uint32_t word = 0;
        stream.Peek (word);
        // The word has only been peeked at. When the hook refuses it, it stays first in the stream
        // for the next call, and no fatal error is raised here.
        if (PreDispatchEvent (word) < 0)
            return -2;
        stream.Take (word);
        result = Dispatch (word);
        if (result == -2)
        {
            // A command whose words are missing: what follows cannot be framed any more.
            fatalError.Raise (EngineFatalCode::incompleteCommand);
            return result;
        }
    }
    return result;
}

int KernelBase::Dispatch (uint32_t word) noexcept
{
    // The mask leaves the command's number, so a command built with KernelOpcode::Long meets the
    // same case as its short form.
    const int opcode = (int) (word & KernelOpcode::numberMask);
    switch (opcode)
    {
        case KernelOpcode::setParameter:          return ExecuteSetParameter (word);
        case KernelOpcode::connectionAmount:      return ExecuteConnectionValue (word, 0);
        case KernelOpcode::connectionSecondValue: return ExecuteConnectionValue (word, 1);
        case KernelOpcode::connectionMode:        return ExecuteConnectionValue (word, 2);
        case KernelOpcode::connectionInsert:      return ExecuteConnectionInsert (word);
        case KernelOpcode::connectionRemove:      return ExecuteConnectionRemove (word);

        case KernelOpcode::midiEvent:
        case KernelOpcode::controlEvent:
        case KernelOpcode::sequencerEvent:
            ExecuteControllers (word);
            return 0;

        case KernelOpcode::trackDisable:
        case KernelOpcode::trackEnable:
            if (const int slot = SlotOfTrack (B1 (word)); slot >= 0)
                slots[slot].enabled = opcode == KernelOpcode::trackEnable ? 1 : 0;
            return 0;

        case eventVoicesStarted:
        case eventVoicesRetriggered:
        case eventVoicesTakenOver:
        case eventNoteReleased:
            return ExecuteVoiceEvent (word, opcode);

        case KernelOpcode::trackHold:
            trackLifecycle.ExecuteTrackHold (word);
            return 0;

        case KernelOpcode::moduleInstance:
        {
            uint32_t number = 0;
            // The number has no effect here but must be taken, or the loop would dispatch it as
            // the next command.
            return TakeWords (&number, 1) < 0 ? -2 : 0;
        }

        case KernelOpcode::trackRelease:
            trackLifecycle.ExecuteTrackRelease (word);
            return 0;

        case KernelOpcode::globalTableEntry: return ExecuteGlobalTableEntry (word);

        case KernelOpcode::resetTracks:
            for (int s = 0; s < trackCount; ++s)
                ResetTrack (s);
            return 0;

        case eventSoundingChanged:
        {
            const int slot = B1 (word) & 0x0f;
            if (slots[slot].state == trackPlayable && programs[slot] != nullptr)
                programs[slot]->SetKeyTrigger (B2 (word));
            return 0;
        }

        case KernelOpcode::globalFloat: return ExecuteGlobalFloat (word);

        case KernelOpcode::loadRecordChunk:
        case KernelOpcode::replaceRecordChunk:
            return recordWriter.ExecuteRecordChunk (word);

        case eventUnloadRequested: trackLifecycle.ExecuteUnload (word, true); return 0;
        case eventUnload:          trackLifecycle.ExecuteUnload (word, false); return 0;
        // Both kills stop the voice; the flag decides whether its slot entry is marked as released
        // as well.
        case eventKillVoice:       ExecuteKillVoice (word, true); return 0;
        case eventKillStolenVoice: ExecuteKillVoice (word, false); return 0;

        case KernelOpcode::voiceCost: return ExecuteVoiceCost (word);
        case KernelOpcode::wordList:  return recordWriter.ExecuteWordList (word);
        case KernelOpcode::noteHold:  ExecuteNoteHold (word); return 0;
        case KernelOpcode::moduleDspWord: recordWriter.ExecuteModuleDspWord (word); return 0;
        case KernelOpcode::typedValue: return recordWriter.ExecuteTypedValue (word);

        // These are accepted without effect. Left to the default, they would reach the extended
        // handler, whose refusal is fatal.
        case 24: case 25: case 59: case 67: case 68: case 75:
        case KernelOpcode::noteOnWithCost: case 88: case eventAllReleased:
            return 0;

        default:
            return ExecuteExtended (word);
    }
}

int KernelBase::ExecuteExtended (uint32_t word) noexcept
{
    const int result = HandleExtendedCommand (word);
    if (result < 0)
        fatalError.Raise (EngineFatalCode::extendedCommandRefused);
    return result;
}

int KernelBase::ExecuteSetParameter (uint32_t word) noexcept
{
    uint32_t value = 0;
    // The value is taken in both forms, as SendStoredParameter also sends a word.
    if (TakeWords (&value, 1) < 0)
        return -2;
    const int id = (int) ((word >> 8) & 0xffff);
    auto flag = [word] (int bit) { return ((word >> bit) & 1u) != 0; };
    // The flags are handed over in the order 26, 24, 25, 27, 28, so the sender's f2 comes first,
    // then f0, f1, f3 and f4.
    if (flag (KernelOpcode::storedValueBit))
        SetStoredParameter (id, flag (26), flag (24), flag (25), flag (27), flag (28));
    else
        SetParameter (id, FloatFromBits (value), flag (26), flag (24), flag (25), flag (27), flag (28));
    return 0;
}

int KernelBase::ExecuteConnectionValue (uint32_t word, int which) noexcept
{
    uint32_t value = 0;
    // The word is taken before the track is checked. A command for a track that cannot take it is
    // dropped whole, and the stream stays aligned on the next header.
    if (TakeWords (&value, 1) < 0)
        return -2;
    const int slot = SlotOfTrack (B1 (word));
    const int index = B3 (word);
    if (slot < 0 || index > maxConnectionIndex || ! IsTrackPlayable (slot) || programs[slot] == nullptr)
        return 0;
    // A mode keeps two bits; the other fields are signed 16-bit values, so 0xffff becomes -1.
    const int field = which == 2 ? (int) (value & 0x3u) : (int) (int16_t) (value & 0xffffu);
    programs[slot]->SetConnectionValue (which, index, field);
    return 0;
}

int KernelBase::ExecuteConnectionInsert (uint32_t word) noexcept
{
    uint32_t packed[4] {};
    if (TakeWords (packed, 4) < 0)
        return -2;
    const int slot = SlotOfTrack (B1 (word));
    const int index = B3 (word);
    if (slot < 0 || index > maxConnectionIndex || ! IsTrackPlayable (slot) || programs[slot] == nullptr)
        return 0;
    uint16_t values[8];
    for (int k = 0; k < 4; ++k)
    {
        // Undoes the packing of SendConnectionBlock: 0x00020001 gives 1, then 2.
        values[2 * k] = (uint16_t) (packed[k] & 0xffffu);
        values[2 * k + 1] = (uint16_t) (packed[k] >> 16);
    }
    programs[slot]->InsertConnectionLive (index, values);
    // The routing bits are read after the insertion, so the send buffers follow the changed
    // connections. Kernel 1 alone does this.
    if (kernelId == 1)
        trackLifecycle.UpdateSendBuffers (slot, programs[slot]->GetRoutingBits());
    return 0;
}

int KernelBase::ExecuteConnectionRemove (uint32_t word) noexcept
{
    // A removal is complete in its header, so there is no word to take and no -2 to return.
    const int slot = SlotOfTrack (B1 (word));
    const int index = B3 (word);
    if (slot < 0 || index > maxConnectionIndex || ! IsTrackPlayable (slot) || programs[slot] == nullptr)
        return 0;
    programs[slot]->RemoveConnectionLive (index);
    if (kernelId == 1)
        trackLifecycle.UpdateSendBuffers (slot, programs[slot]->GetRoutingBits());
    return 0;
}

void KernelBase::ExecuteControllers (uint32_t word) noexcept
{
    const int b1 = B1 (word);
    const int status = b1 >> 4;
    const int c = b1 & 0x0f;
    const int b2 = B2 (word);
    const int b3 = B3 (word);

    if (status == systemStatus)
    {
        // With status 15 the low nibble completes the MIDI status byte: 10 is 0xFA, Start, and 12
        // is 0xFC, Stop.
        if (c == clockStart)
            clockRunning = 1;
        else if (c == clockStop)
            clockRunning = 0;
        return;  // clock ticks and the other system messages have no effect here
    }

    // The channel nibble addresses track slots 0 to 3 as a bit mask.
    for (int s = 0; s < 4; ++s)
    {
        // A nibble of 5 reaches slots 0 and 2, and 0 reaches none.
        if ((c & (1 << s)) == 0 || programs[s] == nullptr)
            continue;
        Program& program = *programs[s];
        const bool playable = slots[s].state == trackPlayable;
        switch (status)
        {
            case polyPressureStatus:
                // The 7-bit pressure is centred on zero: 0 gives -0.5 and 127 gives 0.5.
                if (IsTrackPlayable (s))
                    program.SetVoicePressure (b2, (float) b3 / 127.0f - 0.5f);
                break;
            case controlChangeStatus:
                // All Sound Off and All Notes Off are obeyed in any track state, while the other
                // controllers need a playable track. The voices are killed through events and the
                // note list is emptied at once.
                if (b2 == 120 || b2 == 123)
                {
                    ReleaseTrackVoices (s);
                    program.GetNoteList().Reset (program.GetTrack());
                    program.UpdateNoteListTrack();
                }
                else if (playable)
                {
                    // MIDI pairs controller n with n + 32 as coarse and fine halves, here 1 with
                    // 33 and 4 with 36.
                    if (b2 == 1) program.SetController1Coarse (b3);
                    else if (b2 == 33) program.SetController1Fine (b3);
                    else if (b2 == 4) program.SetController2Coarse (b3);
                    else if (b2 == 36) program.SetController2Fine (b3);
                }
                break;
            case channelPressureStatus:
                if (playable)
                    program.SetInputLevel2 ((float) b2 / 127.0f - 0.5f);
                break;
            case pitchBendStatus:
                // Joins two 7-bit halves, b2 being the lower. The centre, 0 and 64, gives 8192 and
                // so 0.0; the lowest bend gives -0.5.
                if (playable)
                    program.SetInputLevel1 ((float) ((b2 + 128 * b3) - 8192) / 16384.0f);
                break;
            default:
                break;
        }
    }
}

int KernelBase::ExecuteVoiceEvent (uint32_t word, int opcode) noexcept
{
    uint32_t voiceWord = 0;
    if (TakeWords (&voiceWord, 1) < 0)
        return -2;
    // Bits 12 to 15 name the track slot and bits 8 to 11 the kernel, the layout
    // PostFastReleaseRestart writes.
    const int slot = (int) ((word >> 12) & 0x0f);
    const int id = (int) ((word >> 8) & 0x0f);
    // An event meant for another kernel is skipped, but its voice word has been taken by now.
    if (id != kernelId)
        return 0;
    if (slots[slot].state != trackPlayable || programs[slot] == nullptr)
    {
        // Voices the allocation gave this note would stay taken for ever.
        if (opcode == eventVoicesStarted || opcode == eventVoicesTakenOver)
            allocator.AbandonVoiceWord (voiceWord, slot);
        return 0;
    }
    if (opcode == eventNoteReleased)
        programs[slot]->NoteOff (B2 (word), voiceWord);
    else
        programs[slot]->StartVoices (B2 (word), B3 (word), voiceWord, opcode == eventVoicesRetriggered);
    // The three start events share one call; the retriggered one is told apart by the last
    // argument.
    return 0;
}

//==============================================================================
int KernelBase::ExecuteGlobalTableEntry (uint32_t word) noexcept
{
    uint32_t value = 0;
    if (TakeWords (&value, 1) < 0)
        return -2;
    const int row = B1 (word);
    const int column = B2 (word);
    // An entry outside the table is dropped after its value has been taken, so the next command is
    // still framed correctly.
    if (row >= KernelGlobals::tableRows || column >= KernelGlobals::tableColumns)
        return 0;
    // Row-major index. One value word serves both tables, its low half tableA and its high half
    // tableB.
    const int entry = row * KernelGlobals::tableColumns + column;
    globals->tableA[entry] = Normalised16 (value);
    globals->tableB[entry] = Normalised16 (value >> 16);
    return 0;
}

int KernelBase::ExecuteGlobalFloat (uint32_t word) noexcept
{
    uint32_t value = 0;
    if (TakeWords (&value, 1) < 0)
        return -2;
    globals->commandFloat = Normalised16 (value);
    return 0;
}

int KernelBase::ExecuteVoiceCost (uint32_t word) noexcept
{
    uint32_t value = 0;
    if (TakeWords (&value, 1) < 0)
        return -2;
    const int slot = B1 (word);
    if (slot < trackCount)
    {
        // Costs arrive in units of 256: the word 0x00030002 sets 512 and 768.
        voiceCosts[slot][0] = (value & 0xffffu) * 256u;
        voiceCosts[slot][1] = (value >> 16) * 256u;
    }
    return 0;
}

void KernelBase::ExecuteKillVoice (uint32_t word, bool markRelease) noexcept
{
    const int v = B2 (word);
    // The kill has to name this kernel and an existing voice, and voices must have been bound.
    if (B1 (word) != kernelId || v >= voiceCount || voices == nullptr)
        return;
    Voice& voice = voices[v];
    // A stop that names a note of the voice ends that note only: the voice
    // may have been given to a new note in the block the stop was asked in.
    if (const int serial = B3 (word); serial != 0 && serial != voice.GetNoteSerial())
        return;
    // Read before Stop, because the release flags below depend on what the voice was doing until
    // now.
    const int state = voice.GetState();
    // A stolen voice is stopped whatever its state, and its slot entry is left alone.
    if (! markRelease)
    {
        voice.Stop (1);
        return;
    }
    if (state == Voice::stateUnused || state == Voice::stateStopped)
        return;
    voice.Stop (1);
    if (voiceSlotList != nullptr)
        if (VoiceSlotList::Entry* entry = voiceSlotList->GetEntry (v))
            entry->releaseFlags = state == Voice::stateStarted ? 6 : 7;
}

void KernelBase::ExecuteNoteHold (uint32_t word) noexcept
{
    const int s = SlotOfTrack (B1 (word));
    if (s < 0)
        return;
    const int32_t hold = B2 (word) != 0 ? 1 : 0;
    // Any change sets the pending flag, but ReplayHeldNotes waits until the hold is off. Repeating
    // the same setting does not set it.
    if (slots[s].noteHold != hold)
        slots[s].holdReleasePending = 1;
    slots[s].noteHold = hold;
}

//==============================================================================
ModuleInstance* KernelBase::GetInstanceRecord (int track, int instance) noexcept
{
    if (instance < 0 || instance >= ModuleCatalogue::instanceCount)
        return nullptr;
    // Track 0 stands for the global instances; other numbers are looked up as track slots. A track
    // without a slot or program gives null.
    if (track == 0)
        return GetGlobalInstanceRecord (instance);
    const int s = SlotOfTrack (track);
    return s >= 0 && programs[s] != nullptr ? programs[s]->GetInstanceRecord (instance) : nullptr;
}

int KernelBase::GetVoiceState (int voice) const noexcept
{
    // The index is not checked here, so the caller must pass a voice that exists in the globals'
    // table.
    return globals->voiceTable[voice].GetState();
}

void KernelBase::GetVoiceNoteFields (int voice, int& note, int& velocity) const noexcept
{
    note = globals->voiceTable[voice].GetNote();
    velocity = globals->voiceTable[voice].GetVelocity();
}

ModuleSlot* KernelBase::GetInstanceModule (int track, int instance) noexcept
{
    if (instance < 0 || instance >= ModuleCatalogue::instanceCount)
        return nullptr;
    if (track == 0)
        return GetGlobalInstanceData (instance);
    const int s = SlotOfTrack (track);
    return s >= 0 && programs[s] != nullptr ? programs[s]->GetModule (instance) : nullptr;
}

//==============================================================================
KernelMessage* KernelBase::AdvanceTrackStates() noexcept
{
    return trackLifecycle.AdvanceTrackStates();
}

bool KernelBase::NoteToTracks (int status, int channel, int note, int velocity) noexcept
{
    // False means the note was dropped because all tracks are held. True says no more than that
    // the tracks were asked, even if none matched.
    if (allTracksHeld != 0)
        return false;
    const uint32_t noteWord = (uint32_t) KernelOpcode::midiEvent
                            | ((uint32_t) ((status << 4) | (channel & 0x0f)) << 8)
                            | ((uint32_t) (note & 0xff) << 16)
                            | ((uint32_t) (velocity & 0xff) << 24);
    // A note-on with velocity 0 is a release, as MIDI defines it.
    const bool noteOn = status == noteOnStatus && velocity > 0;

    for (int s = 0; s < trackCount; ++s)
    {
        Program* program = programs[s];
        // Several tracks may share a channel and overlap in key range, and each one that matches
        // gets the note.
        if (! IsTrackPlayable (s) || program == nullptr || program->GetChannel() != (channel & 0x0f)
            || note < program->GetLowNote() || note > program->GetHighNote())
            continue;
        if (noteOn)
        {
            // A hold delays releases and not starts, so new notes sound at once.
            program->Note (note, velocity, true);
        }
        else if (slots[s].noteHold == 0)
        {
            program->Note (note, velocity, false);
        }
        else
        {
            // The status nibble is replaced by note-off, since a release may have come as a
            // note-on with velocity 0: 0x92 becomes 0x82.
            const uint32_t heldWord = (noteWord & ~0xf000u) | ((uint32_t) noteOffStatus << 12);
            uint32_t oldest = 0;
            // A full list gives up its oldest release, which is played now so that its note does
            // not hang.
            if (slots[s].heldNotes.Push (heldWord, oldest) < 0)
                program->NoteEvent (oldest);
        }
    }
    return true;
}

void KernelBase::ReplayHeldNotes() noexcept
{
    for (int s = 0; s < trackCount; ++s)
    {
        TrackSlot& slot = slots[s];
        // The pending flag is left set on a track that is not playable yet, so its releases are
        // replayed once it is.
        if (! IsTrackPlayable (s) || slot.holdReleasePending == 0 || slot.noteHold != 0 || programs[s] == nullptr)
            continue;
        slot.holdReleasePending = 0;
        uint32_t heldWord = 0;
        while (slot.heldNotes.Pop (heldWord) == 0)
            programs[s]->NoteEvent (heldWord);
    }
}

int KernelBase::ProcessNoteLists (int voicesPerNote, int voiceMode, int s) noexcept
{
    // Voices start only on a track in state 8: allocating for another would strand them.
    if (s < 0 || s >= trackCount || slots[s].state != trackPlayable || ! IsTrackPlayable (s))
        return 0;
    // Returns the allocator's result; a refused track gives 0 instead.
    return allocator.ProcessNoteList (voicesPerNote, voiceMode, s);
}

int KernelBase::AllocateVoices (int, int s, int count, uint32_t cost, uint32_t& outWord, int note, bool monophonic) noexcept
{
    return allocator.Allocate (s, count, cost, outWord, note, monophonic);
}

uint16_t KernelBase::GetPlayableMask() const noexcept
{
    uint16_t mask = 0;
    // Both the slot state and IsTrackPlayable must agree. Slots 0 and 3 give the mask 0x0009.
    for (int s = 0; s < trackCount; ++s)
        if (slots[s].state == trackPlayable && IsTrackPlayable (s))
            mask = (uint16_t) (mask | (1u << s));
    return mask;
}

bool KernelBase::PostFastReleaseRestart (int v) noexcept
{
    if (voices == nullptr || v < 0 || v >= voiceCount)
        return false;
    const Voice& voice = voices[v];
    // A note waiting for this voice goes before the one it last played; a negative value means
    // none is waiting.
    const int note = voice.GetWaitingNote() >= 0 ? voice.GetWaitingNote() : voice.GetNote();
    // A voice taken from another track restarts for the track it was taken for.
    const int track = voice.GetWaitingTrack() >= 0 ? voice.GetWaitingTrack() : voice.GetTrack();
    // Note 60 on slot 2 of kernel 1 gives 0x3c2100 plus the opcode: the note in byte 2, the slot
    // and kernel in byte 1. The top byte, read as the velocity, is 0 for these notes.
    const uint32_t words[2] = {
        (uint32_t) ((((note << 4) | (track & 0x0f)) << 4 | (kernelId & 0x0f)) * 256 + eventVoicesRetriggered),
        (uint32_t) v | ((uint32_t) ((kernelId & 0x0f) | 0x10) << 24)
    };
    // Both words go in with one write, so the event is not queued without its voice word.
    if (eventStream.Write (words, 2) < 0)
        return false;
    eventStream.Commit();
    return true;
}

void KernelBase::ReleaseTrackVoices (int s) noexcept
{
    if (voiceSlotList == nullptr)
        return;
    for (int v = 0; v < voiceCount; ++v)
    {
        const VoiceSlotList::Entry* entry = voiceSlotList->GetEntry (v);
        // Ownership is read from the slot list, so a voice belongs to the track its entry names.
        if (entry == nullptr || entry->track != s)
            continue;
        // Without a voice table the serial byte stays 0, which ExecuteKillVoice takes as a stop
        // for whatever note the voice has.
        const uint32_t word = voices != nullptr ? voices[v].StopEventWord (eventKillVoice, kernelId)
                                                : (uint32_t) eventKillVoice | ((uint32_t) kernelId << 8) | ((uint32_t) v << 16);
        // Lost, the kill would leave the voice sounding and its track waiting for silence.
        if (! WriteEvent (word))
        {
            // Kept by voice number, so a second lost kill for the same voice replaces the first.
            // ExecutePendingKills runs it later.
            pendingKills[v] = word;
            pendingKillMask = (uint16_t) (pendingKillMask | (1u << v));
        }
    }
}

void KernelBase::ResetTrack (int s) noexcept
{
    if (s < 0 || s >= trackCount)
        return;
    // The voices are released even when the slot has no program; the key trigger and note list are
    // reset just for a program that exists.
    ReleaseTrackVoices (s);
    if (Program* program = programs[s])
    {
        program->SetKeyTrigger (0);
        program->GetNoteList().Reset (program->GetTrack());
        program->UpdateNoteListTrack();
    }
}

void KernelBase::UpdateVoiceSlots() noexcept
{
    allocator.UpdateVoiceSlots();
}

void KernelBase::RetireVoices() noexcept
{
    // Built from IsTrackPlayable alone, without the slot state that GetPlayableMask also requires.
    uint16_t playable = 0;
    for (int s = 0; s < trackCount; ++s)
        if (IsTrackPlayable (s))
            playable = (uint16_t) (playable | (1u << s));
    allocator.RetireVoices (playable);
}

//==============================================================================
float KernelBase::GetTempo() const noexcept { return globals->tempo; }
void KernelBase::SetTempo (float tempo) noexcept { globals->tempo = tempo; }
float KernelBase::GetSampleRate() const noexcept { return globals->sampleRate; }

bool KernelBase::IsNoteHoldOn (int s) const noexcept { return s >= 0 && s < trackCount && slots[s].noteHold != 0; }
int KernelBase::GetHeldNoteCount (int s) const noexcept { return s >= 0 && s < trackCount ? slots[s].heldNotes.GetCount() : 0; }

PortBuffer* KernelBase::GetSendBuffer (int s, int index) const noexcept
{
    // Null means a slot or index out of range, so callers must test for it.
    return s >= 0 && s < trackCount && index >= 0 && index < sendsPerTrack ? slots[s].sends[index] : nullptr;
}

uint32_t KernelBase::GetVoiceCost (int s, int which) const noexcept
{
    return s >= 0 && s < trackCount && (which == 0 || which == 1) ? voiceCosts[s][which] : 0;
}

} // namespace NORVELL_VEXEL
