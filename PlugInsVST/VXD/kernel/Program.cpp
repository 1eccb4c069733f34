/*
 * Runs one track's program: it builds the program-level modules from a table of connections,
 * processes them block by block and turns notes into voice starts and releases. Init comes first,
 * as it binds the track, the voice table and the globals. Connection chunks then fill the image
 * and the manager's table, and SetUp allocates, binds and starts the modules that Process runs
 * until Unload gives them back. Notes pass through the note list and the mode logic, while
 * StartVoices and NoteOff act on voices that other tracks use too, so both check which track a
 * voice belongs to.
 */
#include "Program.h"

#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "ModuleGraph.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/runtime/PortBufferPool.h"
#include "Voice.h"
#include "VoiceWord.h"

#include "VXD/modules/connections/ConnectionRecord.h"
#include "VXD/modules/connections/ConnectionWord.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int noteOnStatus = 9;

constexpr FatalErrorCodes setUpNoModule { 5, 8 };
constexpr FatalErrorCodes setUpNoBuffer { 5, 9 };
constexpr FatalErrorCodes emptyProgramModule { 8, 11 };
constexpr FatalErrorCodes instanceOutOfRange { 7, 24 };
constexpr FatalErrorCodes voiceStartFailed { (int32_t) 0xFEDCBA98u, (int32_t) 0xEDCBA987u };

/** The wire image of the Connections record: its header, 4 bytes, then the entries. */
constexpr int connectionRecordBytes = 672;
constexpr int lastProgramInstance = ModuleInstanceTable::lastProgramInstance;
constexpr int lastGlobalInstance = ModuleInstanceTable::instanceCount - 1;

ResourceRecord PoolFreeCounts (const KernelGlobals* globals) noexcept
{
    ResourceRecord free;
    if (globals == nullptr)
        return free;
    if (globals->portPool != nullptr)
    {
        free.audioBuffers = (uint16_t) globals->portPool->GetFreeCount (true);
        free.controlBuffers = (uint16_t) globals->portPool->GetFreeCount (false);
    }
    if (globals->statePools != nullptr)
        for (int c = 0; c < ResourceRecord::classCount; ++c)
            free.stateClasses[c] = globals->statePools->GetFreeCount (c);
    return free;
}

// The difference is taken in int and held at 0 or above: 34 free before and 40 after gives 0,
// where an unsigned 16-bit result would wrap to 65530.
ResourceRecord Taken (const ResourceRecord& before, const ResourceRecord& after) noexcept
{
    ResourceRecord taken;
    taken.audioBuffers = (uint16_t) std::max (0, (int) before.audioBuffers - (int) after.audioBuffers);
    taken.controlBuffers = (uint16_t) std::max (0, (int) before.controlBuffers - (int) after.controlBuffers);
    for (int c = 0; c < ResourceRecord::classCount; ++c)
        taken.stateClasses[c] = std::max (0, before.stateClasses[c] - after.stateClasses[c]);
    return taken;
}

// Holds as long as no polyphonic mode gets a value between modeMonoLowest and modeTrigger;
// StartVoices tests the same range for legato.
bool IsMonophonic (int mode) noexcept { return mode >= Program::modeMonoLowest && mode <= Program::modeTrigger; }
} // namespace

Program::Program (KernelGlobals* kernelGlobals) noexcept
    : globals (kernelGlobals), flagWord (15u | idleBit)
{
}

Program::~Program() = default;

void Program::RaiseFatal (int first, int second) noexcept
{
    if (globals != nullptr && globals->fatalError != nullptr)
        globals->fatalError->Raise (first, second);
}

void Program::Init (int track, Voice* voiceTable, int count, KernelGlobals* kernelGlobals, ModuleStatePools* statePools) noexcept
{
    voices = voiceTable;
    voiceCount = voiceTable != nullptr ? std::clamp (count, 0, KernelGlobals::voiceCount) : 0;
    globals = kernelGlobals;
    pools = statePools;
    flagWord = (flagWord & ~trackMask) | ((uint32_t) track & trackMask);
    globalEffectsMode = globals != nullptr && globals->effectFlag == 1 ? 1 : 0;
    image.InitHeaders (track + 1, globals);
    noteList.Reset (track);
    // Range and polyphony are stored in the program header record, so the image's headers must be
    // set up first.
    SetNoteRange (0, 127);
    SetPolyphony (NoteList::capacity);
    currentVoiceWord = -1;
    manager.SetChannelAndMode (track, globalEffectsMode);
    OnInit();
}

//==============================================================================
int Program::SetUp() noexcept
{
    return SetUp (nullptr, &setUpReport);
}

// Builds the program level in a fixed order: allocate the modules, place them, bind the
// connections, then init each one. Returns 0 on success, -1 when already running or when a module
// could not be allocated, and -2 when the connections could not be bound. The two build failures
// release what was taken and raise a fatal error.
int Program::SetUp (ModuleSlot* const* list, ResourceRecord* report) noexcept
{
    if (IsRunning())
        return -1;  // its modules would be lost: a program is unloaded before it is built again
    // A list that arrived while the program ran must be in the table before modules are allocated
    // from it.
    if (connectionListPending)
        AttachConnectionList();

    flagWord &= ~fadeOutBit;
    for (int pair = 0; pair < 2; ++pair)
    {
        controllerCoarse[pair] = 0;
        controllerFine[pair] = 0;
        controllerValues[pair] = 0.0f;
    }
    level = 1.0f;
    fadeGain = 1.0f;
    const ResourceRecord before = PoolFreeCounts (globals);

    // Nulled first, so that the release after a half-done allocation meets no stale pointers.
    for (ModuleSlot*& module : programModules)
        module = nullptr;
    for (PortBuffer*& source : programSources)
        source = nullptr;
    if (ModuleGraph::AllocateLevelModules (*this, programModules, ModuleGraph::programLevel) < 0)
    {
        ModuleGraph::ReleaseLevelModules (*this, programModules, maxProgramModules, 0);
        RaiseFatal (setUpNoModule.first, setUpNoModule.second);
        return -1;
    }

    ModuleGraph::PlaceProgramModules (*this, list, programModules);
    for (int i = 0; i < moduleListCapacity; ++i)
        moduleList[i] = nullptr;
    // Copies at most capacity - 1 entries, so the list kept here always ends in a null.
    if (list != nullptr)
        for (int i = 0; i < moduleListCapacity - 1 && list[i] != nullptr; ++i)
            moduleList[i] = list[i];
    moduleListAddress = moduleList;

    if (ModuleGraph::BindConnections (*this, ModuleGraph::programLevel, nullptr, programModules, programSources) < 0)
    {
        ModuleGraph::ReleaseLevelModules (*this, programModules, maxProgramModules, 1);
        for (PortBuffer*& source : programSources)
            source = nullptr;
        RaiseFatal (setUpNoBuffer.first, setUpNoBuffer.second);
        return -2;
    }

    // The order table lists the voice instances first: with 5 of them, program module 2 is order
    // entry 7.
    const int v = manager.GetVoiceCount();
    for (int i = 0; i < manager.GetProgramCount() && i < maxProgramModules; ++i)
    {
        ModuleSlot* module = programModules[i];
        if (module == nullptr)
            continue;
        const int instance = manager.GetOrderEntry (v + i);
        const int kind = module->GetKind();
        if (kind == EffectSlot::effectKind)
        {
            auto& container = static_cast<EffectContainer&> (*module);
            container.nested = nullptr;
            container.nestedKind = -1;
        }
        module->flags &= ~ModuleSlot::keepStateFlag;
        ModuleInit (*module, kind, GetInstanceRecord (instance), 0, *globals);
    }

    InitEffects();
    if (report != nullptr)
        *report = Taken (before, PoolFreeCounts (globals));

    flagWord = (flagWord & ~idleBit) | runningBit;
    currentVoiceWord = -1;
    noteList.Reset (GetTrack());
    return 0;
}

// Returns the modules and empties the connection table; a program that is not running is left
// alone. A list that came in while running stays pending in the image, and the next SetUp attaches
// it.
void Program::Unload (int releaseFlag) noexcept
{
    if (! IsRunning())
        return;
    ResetEffects();
    ModuleGraph::ReleaseLevelModules (*this, programModules, maxProgramModules, releaseFlag);
    for (PortBuffer*& source : programSources)
        source = nullptr;
    manager.ClearTable();
    manager.SetChannelAndMode (GetTrack(), globalEffectsMode);
    CountConnectionsPerInstance();
    SyncModuleView();
    noteList.Reset (GetTrack());
    currentVoiceWord = -1;
    flagWord = (flagWord & ~runningBit) | idleBit;
}

//==============================================================================
void Program::LoadConnectionChunk (const uint8_t* bytes, int byteCount, bool first, bool last) noexcept
{
    // The first chunk restarts the write position and the later ones follow on from it, so chunks
    // must come in order.
    if (first)
        connectionWriteOffset = 0;
    if (bytes != nullptr && byteCount > 0)
    {
        // The chunks carry the record's wire image; the header stays the kernel's own.
        ModuleInstance* record = image.GetRecord (connectionsInstance);
        const int begin = std::max (connectionWriteOffset, ModuleInstance::wireHeaderBytes);
        // Bytes past the record are cut off: a 256-byte chunk at offset 512 ends at 672, so at
        // most 160 of its bytes are copied.
        const int end = std::min (connectionWriteOffset + byteCount, connectionRecordBytes);
        if (end > begin && record != nullptr)
            if (uint8_t* target = record->GetDspBytes ((size_t) (begin - ModuleInstance::wireHeaderBytes), (size_t) (end - begin)))
                std::memcpy (target, bytes + (begin - connectionWriteOffset), (size_t) (end - begin));
        // Counts bytes that were skipped or cut off too, so the next chunk keeps its place; the
        // cap stops endless chunks from running the counter up.
        connectionWriteOffset = std::min (connectionWriteOffset + byteCount, 1 << 20);
    }
    if (! last)
        return;
    if (IsRunning())
    {
        connectionListPending = true;  // voices play the current graph: the list waits for the next build
        return;
    }
    AttachConnectionList();
}

void Program::AttachConnectionList() noexcept
{
    const int bytes = std::min (connectionWriteOffset, connectionRecordBytes);
    // Only entries received in full count: the division drops a partial last one, and a list that
    // ends before the first entry gives 0.
    const int count = bytes > (int) ProgramImage::connectionEntriesRecordOffset
                    ? (bytes - (int) ProgramImage::connectionEntriesRecordOffset) / (int) sizeof (ConnectionEntry) : 0;
    manager.AttachEntries (image.GetConnectionEntries(), std::min (count, (int) ProgramImage::maxConnections));
    manager.Rebuild();
    CountConnectionsPerInstance();
    SyncModuleView();
    connectionListPending = false;
}

// `which` picks the amount (0), the second value (1) or the mode (2); any other number changes
// nothing and returns false.
bool Program::SetConnectionValue (int which, int index, int value) noexcept
{
    bool changed = false;
    switch (which)
    {
        case 0: changed = manager.SetAmountAt (index, value); break;
        case 1: changed = manager.SetValue2At (index, value); break;
        case 2: changed = manager.SetModeAt (index, value); break;
        default: break;
    }
    if (changed)
        SyncModuleView();
    return changed;
}

int Program::SetConnectionAmountByKey (uint32_t key, int amount) noexcept
{
    // The result tells whether the key was found, not whether the amount changed; a missing key
    // gives a negative index.
    const int index = manager.IndexOfKey (key);
    if (index >= 0 && manager.SetAmountAt (index, amount))
        SyncModuleView();
    return index;
}

// Copies the manager's table into the program's own arrays and resets the entries past the count,
// so a shortened list leaves nothing behind. It has to run after a change to the table, or the
// arrays go stale. Input counts are held to one byte: 300 connections read as 255.
void Program::SyncModuleView() noexcept
{
    const ConnectionEntry* entries = manager.GetEntries();
    const int count = manager.GetConnectionCount();
    for (int c = 0; c < connectionIndexCount; ++c)
    {
        ModuleConnectionEntry& view = moduleEntries[c];
        if (c < count)
        {
            view.word = entries[c].word;
            view.amount = entries[c].amount;
            view.secondValue = entries[c].value2;
        }
        else
        {
            view = ModuleConnectionEntry();
        }
    }
    for (int slot = 0; slot < ModuleInstanceTable::inputSlotCapacity; ++slot)
        inputCounts[slot] = (uint8_t) std::clamp (manager.GetConnectionsPerInput (slot), 0, 255);
}

// Counts again from zero, so it can be called after any change. A destination must be a program
// instance, while a source may also be a global one, which is checked but not counted. An instance
// out of range raises a fatal error and ends the count there. Counts stop at 255 instead of
// wrapping to 0.
void Program::CountConnectionsPerInstance() noexcept
{
    for (int instance = 0; instance <= lastProgramInstance; ++instance)
        if (ModuleInstance* record = GetInstanceRecord (instance))
        {
            record->connectionsIn = 0;
            record->connectionsOut = 0;
        }
    const ConnectionEntry* entries = manager.GetEntries();
    for (int c = 0; c < manager.GetConnectionCount(); ++c)
    {
        const int destination = ConnectionWord::GetDestinationInstance (entries[c].word);
        const int source = ConnectionWord::GetSourceInstance (entries[c].word);
        if (destination > lastProgramInstance || source > lastGlobalInstance)
        {
            RaiseFatal (instanceOutOfRange.first, instanceOutOfRange.second);
            return;
        }
        if (ModuleInstance* record = GetInstanceRecord (destination); record != nullptr && record->connectionsIn < 0xff)
            ++record->connectionsIn;
        if (source <= lastProgramInstance)
            if (ModuleInstance* record = GetInstanceRecord (source); record != nullptr && record->connectionsOut < 0xff)
                ++record->connectionsOut;
    }
}

ResourceRecord Program::GetVoiceResources() const noexcept
{
    ResourceRecord record;
    record.audioBuffers = (uint16_t) manager.GetVoiceAudioOutputs();
    record.controlBuffers = (uint16_t) manager.GetVoiceModulationOutputs();
    for (int c = 0; c < ResourceRecord::classCount; ++c)
        record.stateClasses[c] = manager.GetVoiceModulesPerClass (c);
    return record;
}

int Program::GetRoutingBits() const noexcept
{
    // A Vca numbered n mixes the voices into pair n of the track's sends.
    return manager.GetVcaMask() & 3;
}

bool Program::IsOwnVoice (const Voice& voice) const noexcept
{
    return voice.GetProgram() == this && voice.GetTrack() == GetTrack() && voice.HoldsModules();
}

//==============================================================================
bool Program::InsertConnectionLive (int index, const uint16_t values[8]) noexcept
{
    int16_t stored[ConnectionRecord::wordCount];
    for (int i = 0; i < ConnectionRecord::wordCount; ++i)
        stored[i] = (int16_t) values[i];
    ConnectionEntry entry;
    if (ConnectionRecord::Decode (stored, entry) != ConnectionRecord::DecodeResult::ok)
        return false;  // an end that names no connectable instance or port
    return InsertConnectionLive (index, entry);
}

bool Program::InsertConnectionLive (int index, const ConnectionEntry& entry) noexcept
{
    return liveConnections.Insert (index, entry);
}

bool Program::RemoveConnectionLive (int index) noexcept
{
    return liveConnections.Remove (index);
}

//==============================================================================
ModuleSlot* Program::GetModule (int instance) noexcept
{
    const int position = manager.GetOrderPosition (instance);
    // Voice instances give a negative index here and so null: with 5 of them, position 3 gives -2
    // and position 7 gives programModules[2].
    const int index = position - manager.GetVoiceCount();
    if (position == ConnectionManager::none || index < 0 || index >= maxProgramModules)
        return nullptr;
    return programModules[index];
}

// Writes the first value only, and only into a pool buffer: the shared silent buffer must stay
// silent for all who read it.
void Program::SetKeyTrigger (int on) noexcept
{
    ModuleSlot* keyTrigger = GetModule (keyTriggInstance);
    PortBuffer* output = keyTrigger != nullptr ? keyTrigger->GetOutput (0) : nullptr;
    if (output != nullptr && output->IsFromPool())
        output->values[0] = on != 0 ? 1.0f : 0.0f;
}

// Runs the modules of one phase in table order; a module whose record names another phase waits
// for a call with that phase. The kernel's ProcessTrackProgram calls it with phase 1.
void Program::Process (int phase, float*, PortBuffer* const*) noexcept
{
    const int v = manager.GetVoiceCount();
    for (int i = 0; i < manager.GetProgramCount() && i < maxProgramModules; ++i)
    {
        const int instance = manager.GetOrderEntry (v + i);
        const int kind = ModuleGraph::InstanceKind (*this, instance);
        if ((kind == ModuleGraph::effectKind || kind == ModuleGraph::fxMixerKind) && ! RunsOwnEffects())
            continue;
        const ModuleInstance* record = GetInstanceRecord (instance);
        if (record == nullptr || record->phase != phase)
            continue;
        // A gap in a slot the table expects ends the call at once, before the fade and the
        // smoothing.
        if (programModules[i] == nullptr)
        {
            RaiseFatal (emptyProgramModule.first, emptyProgramModule.second);
            return;
        }
        ModuleGraph::ProcessModule (*this, *programModules[i], instance, programSources);
    }

    // Tied to phase 1 so that calls for other phases do not move the fade on; by now that phase's
    // modules have written the outputs.
    if (phase == 1 && IsFadeOutRequested())
    {
        PortBuffer* left = nullptr;
        PortBuffer* right = nullptr;
        if (GetOutputBuffers (left, right))
            ApplyFade (left, right);
    }
    SmoothInputs();
}

// The gain drops by fadeStep per frame for both sides together and carries over to the next block;
// SetUp puts it back to 1. From 0.02 with a step of 0.03 it lands on 0 and not on -0.01. Silent
// buffers are skipped because they are shared.
void Program::ApplyFade (PortBuffer* left, PortBuffer* right) noexcept
{
    for (int i = 0; i < PortBuffer::blockFrames; ++i)
    {
        fadeGain = std::max (0.0f, fadeGain - fadeStep);  // a gain below 0 would bring the signal back inverted
        if (left != nullptr && ! IsSilentBuffer (left))
            left->values[i] *= fadeGain;
        if (right != nullptr && ! IsSilentBuffer (right))
            right->values[i] *= fadeGain;
    }
}

void Program::SmoothInputs() noexcept
{
    ModuleSlot* inputs = GetModule (progInputsInstance);
    if (inputs == nullptr)
        return;
    for (int k = 0; k < inputLevelCount; ++k)
    {
        // Moves the level by a fixed share of what is left, so a new target is reached gradually:
        // a share of 0.1 takes 0 towards 1 as 0.1, then 0.19.
        inputSmoothed[k] += (inputTargets[k] - inputSmoothed[k]) * inputSmoothing;
        if (PortBuffer* output = inputs->GetOutput (k); output != nullptr && output->IsFromPool())
            output->values[0] = inputSmoothed[k];
    }
    if (globals != nullptr && globals->currentPressure != nullptr && globals->targetPressure != nullptr)
        for (int v = 0; v < voiceCount; ++v)
            globals->currentPressure[v] = globals->targetPressure[v]
                                        + (globals->currentPressure[v] - globals->targetPressure[v]) * inputSmoothing;
}

//==============================================================================
void Program::Note (int note, int velocity, bool on) noexcept
{
    if (note < GetLowNote() || note > GetHighNote())
        return;
    // The list hears of the key and opens an event before the mode logic runs; OnNote comes last,
    // when that logic is done.
    noteList.CountKey (on);
    noteList.StartEvent();
    noteModes.Apply (GetVoiceMode(), note, velocity, on, GetPolyphony());
    OnNote (note, velocity, on);
}

// Bits 12 to 15 hold the status, 16 to 23 the note and 24 to 31 the velocity: 0x643C9000 is note
// 60 on at 100. Whatever is not a note-on with a velocity above 0 is passed on as a release, so
// only note words belong here.
void Program::NoteEvent (uint32_t word) noexcept
{
    const int status = (int) ((word >> 12) & 0x0f);
    const int note = (int) ((word >> 16) & 0xff);
    const int velocity = (int) ((word >> 24) & 0xff);
    Note (note, velocity, status == noteOnStatus && velocity > 0);
}

void Program::DropVoice (int voice) noexcept
{
    // The mono modes remember their voices in one word, where -1 stands for none, so an emptied
    // word is turned into -1.
    if (IsMonophonic (GetVoiceMode()) && currentVoiceWord != -1)
    {
        const uint32_t word = VoiceWord::Remove ((uint32_t) currentVoiceWord, voice);
        currentVoiceWord = word == 0 ? -1 : (int32_t) word;
    }
    NoteList::Entry* entry = noteList.RemoveVoice (GetTrack(), voice);
    if (entry == nullptr || VoiceWord::GetCount (entry->voiceWord) > 0)
        return;
    if (entry->IsPending())
    {
        if (entry->GetType() == NoteList::typeRetrigger)
            entry->SetType (NoteList::typeNoteOn);  // nothing left to re-trigger: the note gets voices anew
    }
    else if (entry->GetType() != NoteList::typeNoteOff)
    {
        // A settled note without voices is done; a note-off entry is left in the list.
        noteList.Remove (*entry);
    }
}

//==============================================================================
void Program::StartVoices (int note, int velocity, uint32_t voiceWord, bool takenOver) noexcept
{
    if (voices == nullptr || globals == nullptr)
        return;
    const int mode = GetVoiceMode();
    const bool trigger = mode == modeTrigger;
    const bool legato = IsLegato();
    const int track = GetTrack();

    for (int i = 0; i < VoiceWord::GetCount (voiceWord); ++i)
    {
        const int v = VoiceWord::GetVoice (voiceWord, i);
        if (v >= voiceCount)
            continue;
        Voice& voice = voices[v];
        int voiceNote = note;
        int voiceVelocity = velocity;

        if (voice.GetTrack() != Voice::noTrack && voice.GetTrack() != track)
        {
            // Another track's note: while it sounds it fades out over a block
            // first (a fast release) and this note starts after it, whole;
            // once faded (or silent) the voice is this track's.
            const int taken = voice.GetState();
            const bool heard = taken == Voice::stateGateOn || taken == Voice::stateSounding || taken == Voice::stateGateOff
                            || taken == Voice::stateReleasing;
            if (heard)
            {
                voice.SetState (Voice::stateFastReleaseRequested);
                voice.SetWaitingNote (note, velocity, track);
                continue;
            }
            if (taken == Voice::stateFastRelease && voice.GetWaitingNote() >= 0)
            {
                voiceNote = voice.GetWaitingNote();
                voiceVelocity = voice.GetWaitingVelocity();
            }
            voice.Stop (1);
        }
        // Read only now, since Stop above may have changed it.
        const int state = voice.GetState();
        // A second start while a fast release is requested would be a fault of the caller;
        // the diagnostic it once printed has no place on the audio thread.

        const bool sounding = state == Voice::stateGateOn || state == Voice::stateSounding
                           || state == Voice::stateGateOff || state == Voice::stateReleasing;
        // A trigger-mode voice that this track takes over while it sounds fades out first as well;
        // the new note waits in the voice.
        if (takenOver && trigger && state != Voice::stateFastRelease && voice.GetTrack() == track && sounding)
        {
            voice.SetState (Voice::stateFastReleaseRequested);
            voice.SetWaitingNote (note, velocity);
            continue;
        }
        if (state == Voice::stateFastRelease && voice.GetWaitingNote() >= 0)
        {
            voiceNote = voice.GetWaitingNote();
            voiceVelocity = voice.GetWaitingVelocity();
        }
        // A waiting note has been picked up above, so it must not start a second time.
        voice.ClearWaitingNote();

        bool started = false;
        // Restart serves a voice the track still holds; a free voice, or one in stateStarted, goes
        // through Start, which can fail.
        if (voice.GetTrack() != Voice::noTrack && state != Voice::stateStarted)
        {
            voice.Restart (voiceNote, voiceVelocity, track, trigger);
        }
        else
        {
            const bool reuse = state == Voice::stateStarted || state == Voice::stateFastRelease || (takenOver && trigger);
            if (voice.Start (*this, voiceNote, voiceVelocity, track, trigger, reuse) < 0)
            {
                voice.SetState (Voice::stateFinished);
                RaiseFatal (voiceStartFailed.first, voiceStartFailed.second);
                return;
            }
            started = true;
        }

        // Legato in a mono mode: a voice taken over with its gate open keeps it, so a second key
        // only moves it to the new note. A freshly started voice is always gated.
        const bool keepGate = mode >= modeMonoLowest && mode <= modeTrigger && ! started && takenOver && legato
                           && voice.GetGateLevel() != 0.0f;
        if (! keepGate)
            voice.Gate (voiceNote, 1.0f);
        voice.SetNote (voiceNote);
        voice.SetKeyboardNote (voiceNote, voiceVelocity, true);
    }
}

// Closes the gates of the note's voices. They are not stopped here and the note list is not
// touched, so the release can sound out.
void Program::NoteOff (int note, uint32_t voiceWord) noexcept
{
    if (voices == nullptr)
        return;
    for (int i = 0; i < VoiceWord::GetCount (voiceWord); ++i)
    {
        const int v = VoiceWord::GetVoice (voiceWord, i);
        if (v >= voiceCount || voices[v].GetTrack() != GetTrack())
            continue;  // a voice another track took over since
        Voice& voice = voices[v];
        voice.Gate (note, 0.0f);
        voice.SetNote (note);
        voice.SetKeyboardNote (note, 0, false);
    }
}

//==============================================================================
void Program::SetVoicePressure (int note, float value) noexcept
{
    if (voices == nullptr || globals == nullptr || globals->targetPressure == nullptr)
        return;
    // Only sets the target; SmoothInputs brings the current pressure towards it over the following
    // blocks.
    for (int v = 0; v < voiceCount; ++v)
        if (voices[v].GetNote() == note)
            globals->targetPressure[v] = value;
}

// Joins two 7-bit halves into 14 bits and centres them on 0: coarse 64 with fine 0 is 8192, giving
// 0, and the range runs from -0.5 to just under 0.5. Targets 2 and 3 are the controllers, after
// the two input levels.
void Program::UpdateController (int pair) noexcept
{
    controllerValues[pair] = (float) (controllerFine[pair] | (controllerCoarse[pair] << 7)) * (1.0f / 16384.0f) - 0.5f;
    inputTargets[2 + pair] = controllerValues[pair];
}

void Program::SetController1Coarse (int value) noexcept { controllerCoarse[0] = (uint8_t) (value & 0x7f); UpdateController (0); }
void Program::SetController1Fine (int value) noexcept { controllerFine[0] = (uint8_t) (value & 0x7f); UpdateController (0); }
void Program::SetController2Coarse (int value) noexcept { controllerCoarse[1] = (uint8_t) (value & 0x7f); UpdateController (1); }
void Program::SetController2Fine (int value) noexcept { controllerFine[1] = (uint8_t) (value & 0x7f); UpdateController (1); }

void Program::SetInputLevel1 (float value) noexcept
{
    inputLevels[0] = value;
    inputTargets[0] = value;
}

void Program::SetInputLevel2 (float value) noexcept
{
    inputLevels[1] = value;
    inputTargets[1] = value;
}

void Program::SetChannel (int channel) noexcept
{
    flagWord = (flagWord & ~(channelMask << channelShift)) | (((uint32_t) channel & channelMask) << channelShift);
}

// Byte 0 is the lowest: in 0x00107F24 byte 1 is 0x7F, or 127. Without a header record the fallback
// comes back.
int Program::GetHeaderByte (int byte, int fallback) noexcept
{
    ModuleInstance* header = GetInstanceRecord (programHeaderInstance);
    const uint32_t* word = header != nullptr ? header->GetRecordWord (rangeWord) : nullptr;
    return word != nullptr ? (int) ((*word >> (8 * byte)) & 0xffu) : fallback;
}

void Program::SetHeaderByte (int byte, int value) noexcept
{
    ModuleInstance* header = GetInstanceRecord (programHeaderInstance);
    if (uint32_t* word = header != nullptr ? header->GetRecordWord (rangeWord) : nullptr)
        *word = (*word & ~(0xffu << (8 * byte))) | (((uint32_t) value & 0xffu) << (8 * byte));
}

// The two ends are not put in order: with low 60 and high 50, Note turns every note away.
void Program::SetNoteRange (int low, int high) noexcept
{
    SetHeaderByte (lowNoteByte, std::clamp (low, 0, 127));
    SetHeaderByte (highNoteByte, std::clamp (high, 0, 127));
}

// Limited again on reading, because the stored byte can hold up to 255; without a header the full
// capacity applies.
int Program::GetPolyphony() noexcept
{
    return std::min (GetHeaderByte (polyphonyByte, NoteList::capacity), NoteList::capacity);
}

void Program::SetPolyphony (int voicesWanted) noexcept
{
    SetHeaderByte (polyphonyByte, std::clamp (voicesWanted, 0, NoteList::capacity));
}

// The areas are pointers into the image and not copies, so they must not outlive it.
ProgramAreas Program::GetProgramAreas() noexcept
{
    ProgramAreas areas;
    areas.samples = image.GetRecord (ProgramImage::firstSampleInstance);
    areas.zones = image.GetRecord (ProgramImage::firstZoneInstance);
    areas.groups = image.GetRecord (ProgramImage::firstGroupInstance);
    areas.instrument = image.GetRecord (ProgramImage::instrumentInstance);
    return areas;
}

// A missing header reads as 0. The kernel takes two 3-bit fields from the word, at bits 0 and 16:
// 0x00030002 gives 2 and 3.
uint32_t Program::GetModeWord() noexcept
{
    ModuleInstance* header = GetInstanceRecord (programHeaderInstance);
    const uint32_t* word = header != nullptr ? header->GetRecordWord (ModuleInstance::wireHeaderWords) : nullptr;
    return word != nullptr ? *word : 0;
}

} // namespace NORVELL_VEXEL
