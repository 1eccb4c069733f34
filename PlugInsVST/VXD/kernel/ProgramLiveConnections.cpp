/*
 * Changes a program's connection table and, if the program is running, carries the change into the
 * program's and its voices' module tables and source slots. Insert first records the state before
 * the change, then updates the table, then connects the program and each of its voices in turn.
 * Remove goes the other way: it gives back references while the old positions still hold, then
 * shortens the table and remaps. Slot n in the program and in each voice belongs to connection n,
 * and each filled slot for a voice- or program-level source holds one reference to its buffer.
 */
#include "ProgramLiveConnections.h"

#include "ModuleGraph.h"
#include "Program.h"
#include "Voice.h"

#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/PortBuffer.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int vcaKind = 7;
constexpr int keyboardKind = 2;

// The two numbers of each pair go to RaiseFatal as they stand.
constexpr FatalErrorCodes liveNoBuffer { 13, 15 };
constexpr FatalErrorCodes liveNoSourceState { 12, 12 };
constexpr FatalErrorCodes liveNoVcaState { 12, 13 };
constexpr FatalErrorCodes liveMissingSource { 19, 11 };
constexpr FatalErrorCodes liveSourceMismatch { -8, -9 };
constexpr FatalErrorCodes liveEffectSource { -14, 15 };

constexpr int lastProgramInstance = ModuleInstanceTable::lastProgramInstance;
} // namespace

// The result tells whether the connection was taken. A step that skips still counts as taken,
// because the table already holds the entry; a refused entry or a fatal error gives false.
bool ProgramLiveConnections::Insert (int index, const ConnectionEntry& entry) noexcept
{
    LiveConnection live;
    live.index = index;
    live.source = ConnectionWord::GetSourceInstance (entry.word);
    live.port = ConnectionWord::GetSourcePort (entry.word);
    live.destination = ConnectionWord::GetDestinationInstance (entry.word);
    live.sourceKind = ModuleGraph::InstanceKind (program, live.source);
    live.sourceLevel = ModuleGraph::InstanceLevel (program, live.source);
    live.audio = ModuleGraph::IsAudioPort (program, live.sourceKind, live.port);

    // These three facts must be read before the table changes. Afterwards the source and
    // destination could have a place in the order because of this very connection, and the search
    // for another reader of the port would find the new entry itself.
    live.newSource = program.manager.GetOrderPosition (live.source) == ConnectionManager::none;
    live.newDestination = program.manager.GetOrderPosition (live.destination) == ConnectionManager::none;
    for (int c = 0; c < program.manager.GetConnectionCount(); ++c)
        if (ConnectionWord::GetSourceInstance (program.manager.GetEntries()[c].word) == live.source
            && ConnectionWord::GetSourcePort (program.manager.GetEntries()[c].word) == live.port)
            live.shared = true;

    // Refused before anything is changed, so the table and the counts stay as they were.
    if (live.sourceKind == ModuleGraph::effectKind || live.sourceKind == ModuleGraph::fxMixerKind)
    {
        program.RaiseFatal (liveEffectSource.first, liveEffectSource.second);
        return false;
    }

    if (! InsertIntoTable (live, entry))
        return false;
    if (! program.IsRunning())
        return true;  // nothing plays the graph yet

    // The slot must be open before the program source is connected, and the program source before
    // the voices, which take over its buffer.
    OpenSourceSlot (live);
    const LiveStep programStep = ConnectProgramSource (live);
    if (programStep != LiveStep::carryOn)
        return programStep == LiveStep::skip;

    for (int v = 0; v < program.voiceCount; ++v)
    {
        Voice& voice = program.voices[v];
        if (! program.IsOwnVoice (voice))
            continue;
        // A skip ends the work for this voice, Vca included, and the loop goes on with the next
        // one. The Vca step comes second because it looks up positions in the new order, which the
        // voice's table follows after ConnectVoiceSource has remapped it.
        const LiveStep step = ConnectVoiceSource (live, voice);
        if (step == LiveStep::fail)
            return false;
        if (step == LiveStep::carryOn && ! AddVoiceVca (live, voice))
            return false;
    }
    return true;
}

bool ProgramLiveConnections::InsertIntoTable (LiveConnection& live, const ConnectionEntry& entry) noexcept
{
    // The remap steps need the module counts from both sides of the change, so these are taken
    // before the manager rebuilds the order.
    live.oldVoices = program.manager.GetVoiceCount();
    live.oldPrograms = program.manager.GetProgramCount();
    if (program.manager.InsertConnectionAt (live.index, entry, &program.remap) < 0)
        return false;
    live.newVoices = program.manager.GetVoiceCount();
    // The count stops at 255. Remove relies on it to tell whether a source still has a reader, and
    // releases the voices' modules when it reaches 0.
    if (ModuleInstance* record = program.GetInstanceRecord (live.source); record != nullptr && record->connectionsOut < 0xff)
        ++record->connectionsOut;
    if (live.destination <= lastProgramInstance)
        if (ModuleInstance* record = program.GetInstanceRecord (live.destination); record != nullptr && record->connectionsIn < 0xff)
            ++record->connectionsIn;
    program.SyncModuleView();
    return true;
}

void ProgramLiveConnections::OpenSourceSlot (const LiveConnection& live) noexcept
{
    // The processing order lists the voice-level modules first and the program-level ones after
    // them, so a change in the number of voice-level modules also shifts where the program's
    // modules begin.
    ModuleGraph::RemapModuleTable (program, program.remap, program.programModules, Program::maxProgramModules, live.oldVoices,
                                   live.oldPrograms, live.newVoices, program.manager.GetProgramCount());
    ModuleGraph::PlaceProgramModules (program, program.moduleListAddress, program.programModules);
    // Runs from the top down so that each pointer is copied before it is overwritten. With index
    // 2, slot 4 takes slot 3, slot 3 takes slot 2, and slot 2 is then cleared for the new
    // connection.
    for (int c = Program::connectionIndexCount - 1; c > live.index; --c)
        program.programSources[c] = program.programSources[c - 1];
    program.programSources[live.index] = nullptr;
}

// Finds or creates the source's module, makes sure the port has a buffer that is not the silent
// one, and leaves that buffer in the live record for ConnectVoiceSource. Sources of another level
// pass through untouched.
ProgramLiveConnections::LiveStep ProgramLiveConnections::ConnectProgramSource (LiveConnection& live) noexcept
{
    // A program-level source has one buffer for the program and every voice.
    if (live.sourceLevel != ModuleGraph::programLevel)
        return LiveStep::carryOn;
    // Order position less the voice-level count: position 12 with 10 voice-level modules is entry
    // 2 of the program's table.
    const int tableIndex = program.manager.GetOrderPosition (live.source) - live.newVoices;
    if (tableIndex < 0 || tableIndex >= Program::maxProgramModules)
        return LiveStep::skip;  // the order is full: the connection reads nothing
    // A reference into the table, so a newly allocated module is stored in its place by the
    // assignment below.
    ModuleSlot*& module = program.programModules[tableIndex];
    if (module == nullptr)
    {
        module = ModuleGraph::AllocateModule (program, live.source);
        if (module == nullptr)
        {
            program.RaiseFatal (liveNoSourceState.first, liveNoSourceState.second);
            return LiveStep::fail;
        }
        ModuleInit (*module, live.sourceKind, program.GetInstanceRecord (live.source), 0, *program.globals);
    }
    PortBuffer* programBuffer = module->GetOutput (live.port);
    if (programBuffer == nullptr || IsSilentBuffer (programBuffer))
        programBuffer = ModuleGraph::MakeOutputBuffer (program, *module, live.port, live.audio);
    if (programBuffer == nullptr)
    {
        program.RaiseFatal (liveNoBuffer.first, liveNoBuffer.second);
        return LiveStep::fail;
    }
    // This reference belongs to the program's own slot. Each voice adds one for its slot, so a
    // program with 4 voices of its own takes 5 for one connection, and Remove drops them one by
    // one.
    programBuffer->AddReference();
    program.programSources[live.index] = programBuffer;
    live.programBuffer = programBuffer;
    return LiveStep::carryOn;
}

ProgramLiveConnections::LiveStep ProgramLiveConnections::ConnectVoiceSource (const LiveConnection& live, Voice& voice) noexcept
{
    // Both calls come first and run for a source of any level, so that the voice's modules match
    // the new order and its slots stay in step with the connection table even if nothing is
    // connected below.
    voice.RemapModules (program.remap, live.oldVoices, live.newVoices);
    voice.InsertSourceSlot (live.index);
    ModuleSlot** modules = voice.GetModules();

    if (live.sourceLevel == ModuleGraph::voiceLevel)
    {
        const int position = program.manager.GetOrderPosition (live.source);
        // A position at or past the voice-level count, or past the voice's table, has no module
        // here, so the slot is left as it was opened.
        if (position >= live.newVoices || position >= Voice::moduleCount)
            return LiveStep::skip;
        ModuleSlot*& module = modules[position];
        if (module == nullptr)
        {
            module = ModuleGraph::AllocateModule (program, live.source);
            if (module == nullptr)
            {
                program.RaiseFatal (liveNoSourceState.first, liveNoSourceState.second);
                return LiveStep::fail;
            }
            // This voice is already playing, so a Keyboard created now is given the voice's note
            // and velocity before it is initialised.
            if (live.sourceKind == keyboardKind)
                ModuleDispatch::SetNote (*module, voice.GetNote(), voice.GetVelocity(), true);
            ModuleInit (*module, live.sourceKind, program.GetInstanceRecord (live.source), voice.GetIndex(), *program.globals);
        }
        // The module's present buffer is taken over if another connection already reads this port;
        // otherwise a new one is made, even if the module itself existed before.
        PortBuffer* buffer = live.shared && ! live.newSource ? module->GetOutput (live.port) : nullptr;
        if (buffer == nullptr || IsSilentBuffer (buffer))
            buffer = ModuleGraph::MakeOutputBuffer (program, *module, live.port, live.audio);
        if (buffer == nullptr)
        {
            program.RaiseFatal (liveNoBuffer.first, liveNoBuffer.second);
            return LiveStep::fail;
        }
        buffer->AddReference();
        voice.GetConnectionSources()[live.index] = buffer;
    }
    else if (live.programBuffer != nullptr)
    {
        // The program's buffer is shared and not copied. For a source that is neither voice- nor
        // program-level, programBuffer is null and this branch is not reached.
        live.programBuffer->AddReference();
        voice.GetConnectionSources()[live.index] = live.programBuffer;
    }
    return LiveStep::carryOn;
}

bool ProgramLiveConnections::AddVoiceVca (const LiveConnection& live, Voice& voice) noexcept
{
    // A Vca that now mixes the voice into a pair.
    ModuleSlot** modules = voice.GetModules();
    const int vcaPosition = program.manager.GetOrderPosition (live.destination);
    // Applies to a Vca that had no place in the order before, now has one among the voice-level
    // modules, and has no module in this voice yet. In all other cases there is nothing to add and
    // the result is true.
    if (live.newDestination && ModuleGraph::InstanceKind (program, live.destination) == vcaKind && vcaPosition < live.newVoices
        && vcaPosition < Voice::moduleCount && modules[vcaPosition] == nullptr)
    {
        ModuleSlot* vca = ModuleGraph::AllocateModule (program, live.destination);
        if (vca == nullptr)
        {
            program.RaiseFatal (liveNoVcaState.first, liveNoVcaState.second);
            return false;
        }
        modules[vcaPosition] = vca;
        ModuleInit (*vca, vcaKind, program.GetInstanceRecord (live.destination), voice.GetIndex(), *program.globals);
    }
    return true;
}

// Works in a fixed order: lower the counts, give back buffers and modules by their old positions,
// close the slot, shorten the table, then remap. RemoveConnectionAt changes the order, so lookups
// by the old position have to be finished before it runs.
bool ProgramLiveConnections::Remove (int index) noexcept
{
    if (index < 0 || index >= program.manager.GetConnectionCount())
        return false;
    // Everything about the connection is read out first, because the entry is gone once the table
    // has closed over it.
    const uint32_t word = program.manager.GetEntries()[index].word;
    const int source = ConnectionWord::GetSourceInstance (word);
    const int port = ConnectionWord::GetSourcePort (word);
    const int destination = ConnectionWord::GetDestinationInstance (word);
    const int sourceLevel = ModuleGraph::InstanceLevel (program, source);
    const bool audio = ModuleGraph::IsAudioPort (program, ModuleGraph::InstanceKind (program, source), port);

    ModuleInstance* sourceRecord = program.GetInstanceRecord (source);
    if (sourceRecord != nullptr && sourceRecord->connectionsOut > 0)
        --sourceRecord->connectionsOut;
    if (destination <= lastProgramInstance)
        if (ModuleInstance* record = program.GetInstanceRecord (destination); record != nullptr && record->connectionsIn > 0)
            --record->connectionsIn;
    // Evaluated after the count was lowered, so it is true if this was the last connection reading
    // the source. A source without a record also counts as unread.
    const bool sourceUnread = sourceRecord == nullptr || sourceRecord->connectionsOut == 0;

    const int oldVoices = program.manager.GetVoiceCount();
    const int oldPrograms = program.manager.GetProgramCount();
    const int position = program.manager.GetOrderPosition (source);
    ModuleSlot* programSource = nullptr;
    // The same conversion as on insertion, with the old voice-level count: position 12 less 10
    // gives entry 2.
    if (sourceLevel == ModuleGraph::programLevel && position != ConnectionManager::none && position >= oldVoices
        && position - oldVoices < Program::maxProgramModules)
        programSource = program.programModules[position - oldVoices];

    if (program.IsRunning())
    {
        // Every voice's table holds every connection: each gives its slot back.
        for (int v = 0; v < program.voiceCount; ++v)
        {
            Voice& voice = program.voices[v];
            if (! program.IsOwnVoice (voice))
                continue;
            PortBuffer* buffer = voice.GetConnectionSources()[index];
            ModuleSlot* module = sourceLevel == ModuleGraph::voiceLevel ? voice.GetModule (position) : programSource;
            if (buffer != nullptr && sourceLevel != ModuleGraph::globalLevel)
            {
                // A filled slot must have a source module behind it, and the module's port must
                // still point to the same buffer. The silent buffer is exempt from the second
                // check.
                if (module == nullptr)
                {
                    program.RaiseFatal (liveMissingSource.first, liveMissingSource.second);
                    return false;
                }
                if (module->GetOutput (port) != buffer && ! IsSilentBuffer (buffer))
                {
                    program.RaiseFatal (liveSourceMismatch.first, liveSourceMismatch.second);
                    return false;
                }
                ModuleGraph::DropSourceReference (program, module, port, buffer, audio);
            }
            // Closes the slot after its buffer was given back; the later slots move down, so the
            // index would then name another connection.
            voice.RemoveSourceSlot (index);
            // The module goes after its buffer reference was dropped, since that step still uses
            // it, and its table entry is cleared so that the remap below does not carry on a
            // released module.
            if (sourceLevel == ModuleGraph::voiceLevel && sourceUnread && position < Voice::moduleCount)
            {
                ModuleGraph::ReleaseModule (program, voice.GetModules()[position], true);
                voice.GetModules()[position] = nullptr;
            }
        }
        // The program's slot holds a reference of its own besides those of the voices.
        if (PortBuffer* buffer = program.programSources[index])
            ModuleGraph::DropSourceReference (program, programSource, port, buffer, audio);
    }
    // Runs upwards, the reverse of the insertion: with index 2, slot 2 takes slot 3, slot 3 takes
    // slot 4, and the last slot is cleared.
    for (int c = index; c < Program::connectionIndexCount - 1; ++c)
        program.programSources[c] = program.programSources[c + 1];
    program.programSources[Program::connectionIndexCount - 1] = nullptr;

    program.manager.RemoveConnectionAt (index, &program.remap);
    program.SyncModuleView();
    if (! program.IsRunning())
        return true;

    const int newVoices = program.manager.GetVoiceCount();
    // The program's table and the voices' tables are moved with the same remap, filled by
    // RemoveConnectionAt just above.
    ModuleGraph::RemapModuleTable (program, program.remap, program.programModules, Program::maxProgramModules, oldVoices, oldPrograms,
                                   newVoices, program.manager.GetProgramCount());
    for (int v = 0; v < program.voiceCount; ++v)
        if (program.IsOwnVoice (program.voices[v]))
            program.voices[v].RemapModules (program.remap, oldVoices, newVoices);
    return true;
}

} // namespace NORVELL_VEXEL
