/*
 * Runs one voice of a program: it takes modules from the pools for a note, renders them block by
 * block in a fixed order and gives them back when the voice stops. Start fills the module and
 * connection tables and initialises the modules, but the voice stays silent until Gate moves it
 * out of the started state. BeginBlock then admits the voice to a block and ContinueBlock renders
 * it, pausing where filter work is shared with other voices through a VoiceBatch. The module table
 * follows the program's module order and the source table its connection list, so both must be
 * shifted whenever the program is edited.
 */
#include "Voice.h"

#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "ModuleGraph.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "Program.h"
#include "VoiceBatch.h"

#include "VXD/modules/connections/ConnectionWord.h"

namespace NORVELL_VEXEL
{
namespace
{
// Raised by Restart when the program's order has a voice module for which this voice holds none.
constexpr FatalErrorCodes restartWithEmptySlot { 16, 11 };

constexpr int oscillatorKind = 3;
constexpr int filterKind = 4;
constexpr int lfoKind = 8;
constexpr int cvModulatorKind = 73;
constexpr int samplePlayerKind = 104;
constexpr int vcaKind = 7;

// The stages of a voice's block (BlockCursor::stage).
constexpr int blockStageSources = 0;
constexpr int blockStagePasses = 1;
constexpr int blockStageAmplifiers = 2;

/** The pass of the voice process a kind runs in (after the Keyboard, Envelopes and Vcas). */
int PassOf (int kind) noexcept
{
    // Lower passes render first, so a filter reads sound sources already computed in the same
    // block. A Vca would fall into the default, but the passes start behind the Vcas and never
    // meet one.
    switch (kind)
    {
        case lfoKind: case cvModulatorKind:        return 1;
        case oscillatorKind: case samplePlayerKind: return 2;
        case filterKind:                            return 3;
        default:                                    return 4;
    }
}
} // namespace

void Voice::Init (int index, KernelGlobals* kernelGlobals, ModuleStatePools* statePools) noexcept
{
    *this = Voice();
    // Must be set before SetTrack below, which also writes the track into the globals' table.
    globals = kernelGlobals;
    pools = statePools;
    stateWord = ((uint32_t) index & 0x1f) | unassignedBit;
    SetTrack (noTrack);
    SetState (stateUnused);
}

void Voice::SetTrack (int track) noexcept
{
    // The track sits in bits 19 to 23 of the state word; track 5 is stored as 5 << 19 = 0x280000.
    // The other bits are kept.
    stateWord = (stateWord & ~(0x1fu << 19)) | (((uint32_t) track & 0x1f) << 19);
    const int index = GetIndex();
    // The globals hold a copy of each voice's track, so the track must be changed through this
    // method or the two disagree.
    if (globals != nullptr && index < KernelGlobals::voiceCount)
        globals->voiceTracks[index][0] = (uint8_t) (track & 0x1f);
}

void Voice::SetWaitingNote (int note, int velocity, int track) noexcept
{
    // The track is stored plus one, so that 0 can mean no track given: track 2 is stored as 3, and
    // a negative track or noTrack as 0. Note 60 with velocity 100 gives 0x643C in the low bits.
    // The trigger mode bit survives, while an earlier waiting note is overwritten.
    const uint32_t trackBits = track >= 0 && track < noTrack ? (uint32_t) (track + 1) << waitingTrackShift : 0u;
    waitingNote = (waitingNote & triggerModeBit) | waitingBit | ((uint32_t) note & 0x7f) | (((uint32_t) velocity & 0x7f) << 8) | trackBits;
}

bool Voice::HoldsModules() const noexcept
{
    // Bound sources count as well as modules, so a voice that has only connections left is still
    // stopped before it is filled anew.
    for (const ModuleSlot* module : modules)
        if (module != nullptr)
            return true;
    for (const PortBuffer* source : connectionSources)
        if (source != nullptr)
            return true;
    return false;
}

ModuleSlot* Voice::ModuleOf (int instance) const noexcept
{
    if (program == nullptr)
        return nullptr;
    // The module table is indexed by order position, not by instance number. Positions from the
    // voice count upwards do not belong to the voice, hence the null result.
    const int position = program->GetManager().GetOrderPosition (instance);
    return position < program->GetManager().GetVoiceCount() ? GetModule (position) : nullptr;
}

//==============================================================================
int Voice::Start (Program& startProgram, int note, int velocity, int track, bool triggerMode, bool reuse) noexcept
{
    // Kept modules belong to the program they were made for.
    if (reuse && (program != &startProgram || ! HoldsModules()))
        reuse = false;
    // Has to happen before the tables are overwritten, otherwise the old modules would never
    // return to the pools and their buffer references would stay counted.
    if (! reuse && HoldsModules())
        Stop (1);

    NextNoteSerial();
    SetNote (note);
    SetVelocity (velocity);
    // The voice carries no track while it is being built, so a failed start leaves none behind;
    // the real one is set once everything is bound.
    SetTrack (noTrack);
    blockCounter = 0;
    SetState (stateUnused);
    waitingNote = triggerMode ? triggerModeBit : 0;
    program = &startProgram;

    if (! reuse)
    {
        for (ModuleSlot*& module : modules)
            module = nullptr;
        if (ModuleGraph::AllocateLevelModules (startProgram, modules, ModuleGraph::voiceLevel) < 0)
        {
            // Returns whatever was allocated before the failure to the pools, without calling
            // ModuleRelease on it.
            Stop (2);
            return -1;
        }
        const int bound = ModuleGraph::BindConnections (startProgram, ModuleGraph::voiceLevel, modules,
                                                        startProgram.GetProgramModules(), connectionSources);
        if (bound < 0)
        {
            // Stop also gives back the references of the sources bound so far and clears both
            // tables.
            Stop (1);
            return bound;
        }
    }
    else
    {
        ModuleGraph::ResetConnectionSources (startProgram, connectionSources);
    }

    SetTrack (track);
    InitModules (reuse);
    // BeginBlock refuses a voice in this state, so nothing is rendered until Gate has been called.
    SetState (stateStarted);
    stateWord &= ~unassignedBit;
    return 0;
}

void Voice::InitModules (bool reused) noexcept
{
    const ConnectionManager& manager = program->GetManager();
    // The table size is a second bound, as a program's order may list more voice modules than the
    // table has room for.
    for (int position = 0; position < manager.GetVoiceCount() && position < moduleCount; ++position)
    {
        ModuleSlot* module = modules[position];
        if (module == nullptr)
            continue;
        const int instance = manager.GetOrderEntry (position);
        const int kind = module->GetKind();
        module->flags &= ~ModuleSlot::keepStateFlag;
        module->SetVoice (GetIndex());
        // A sample player gets mode 1 only when its module is freshly allocated; a reused one gets
        // 0, as in Restart. The byte is set before ModuleInit runs.
        module->SetModeByte (kind == samplePlayerKind && ! reused ? 1 : 0);
        ModuleInit (*module, kind, program->GetInstanceRecord (instance), GetIndex(), *globals);
    }
}

void Voice::Restart (int note, int velocity, int track, bool triggerMode) noexcept
{
    // Replaces only the trigger mode, so a note already waiting stays queued. Start, in contrast,
    // clears the whole word.
    waitingNote = (waitingNote & ~triggerModeBit) | (triggerMode ? triggerModeBit : 0);
    NextNoteSerial();
    SetNote (note);
    SetVelocity (velocity);
    SetTrack (track);
    // Modules, sources and voice state are kept from here on; each module is only initialised
    // again for the new note.
    if (program == nullptr)
        return;
    const ConnectionManager& manager = program->GetManager();
    for (int position = 0; position < manager.GetVoiceCount() && position < moduleCount; ++position)
    {
        ModuleSlot* module = modules[position];
        if (module == nullptr)
        {
            if (globals != nullptr && globals->fatalError != nullptr)
                globals->fatalError->Raise (restartWithEmptySlot);
            // Leaves the modules after the empty slot without initialisation.
            return;
        }
        const int kind = module->GetKind();
        module->flags &= ~ModuleSlot::keepStateFlag;
        if (kind == samplePlayerKind)
            module->SetModeByte (0);
        ModuleInit (*module, kind, program->GetInstanceRecord (manager.GetOrderEntry (position)), GetIndex(), *globals);
    }
}

void Voice::DropProgramReferences() noexcept
{
    // The voice counted one reference on every program-level buffer it reads;
    // without giving them back, a long session would wrap the counts.
    if (program == nullptr)
        return;
    const ConnectionManager& manager = program->GetManager();
    const ConnectionEntry* entries = manager.GetEntries();
    // Slot c of the source table belongs to entry c of the program's connection list.
    for (int c = 0; c < manager.GetConnectionCount() && c < connectionSourceCount; ++c)
    {
        PortBuffer* source = connectionSources[c];
        if (source == nullptr)
            continue;
        const int instance = ConnectionWord::GetSourceInstance (entries[c].word);
        // Only sources outside the voice level are given back here; those of the voice's own
        // modules leave with the modules in Stop.
        if (ModuleGraph::InstanceLevel (*program, instance) != ModuleGraph::voiceLevel && source->IsFromPool())
            source->DropReference();
    }
}

void Voice::Stop (int releaseFlag) noexcept
{
    // Must come first, because it reads the source table that is cleared below. A second Stop
    // finds the table empty and drops nothing twice.
    DropProgramReferences();
    for (ModuleSlot*& module : modules)
    {
        if (module == nullptr)
            continue;
        // Any flag other than 1 skips ModuleRelease, but the module still goes back to the pools.
        if (releaseFlag == 1)
            ModuleRelease (*module);
        if (pools != nullptr)
            pools->ReleaseModule (module);
        module = nullptr;
    }
    for (PortBuffer*& source : connectionSources)
        source = nullptr;
    SetTrack (noTrack);
    SetNote (0);
    // The program pointer is left set; Start still cannot reuse this voice, because HoldsModules
    // is now false.
    SetState (stateStopped);
    stateWord |= unassignedBit;
}

//==============================================================================
void Voice::SetKeyboardNote (int note, int velocity, bool withVelocity) noexcept
{
    // Changes only what the Keyboard module puts out; the note stored in the voice stays as it
    // was.
    if (ModuleSlot* keyboard = ModuleOf (keyboardInstance))
        ModuleDispatch::SetNote (*keyboard, note, velocity, withVelocity);
}

void Voice::Gate (int note, float value) noexcept
{
    int gateMode = gateModeNone;
    const int state = GetState();
    // A gate of 1 cannot revive a voice whose fast release has been requested: the state stays and
    // the modules get gateModeNone. Values other than 0 and 1 change no state either, but still
    // reach the Keyboard below.
    if (value == 1.0f && state != stateFastReleaseRequested)
    {
        SetState (stateGateOn);
        gateMode = gateModeOn;
    }
    else if (value == 0.0f)
    {
        SetState (stateGateOff);
        gateMode = gateModeOff;
    }

    if (ModuleSlot* keyboard = ModuleOf (keyboardInstance))
        ModuleDispatch::SetRangedOutputs (*keyboard, note, value);
    // Every instance in this range gets the mode, including gateModeNone, which replaces a mode
    // left from an earlier call.
    for (int instance = firstVcaInstance; instance <= lastGatedInstance; ++instance)
        if (ModuleSlot* module = ModuleOf (instance))
            module->SetModeByte (gateMode);
}

float Voice::GetGateLevel() const noexcept
{
    // Reads the first value of the Keyboard's first output; a voice without a Keyboard module
    // reports 0.
    const ModuleSlot* keyboard = ModuleOf (keyboardInstance);
    const PortBuffer* gate = keyboard != nullptr ? keyboard->GetOutput (0) : nullptr;
    return gate != nullptr ? gate->values[0] : 0.0f;
}

//==============================================================================
bool Voice::CheckErrorFlag() noexcept
{
    // Reading clears the flag, which all users of these globals share. It must therefore be
    // checked right after the module that may have raised it.
    if (globals->errorFlag == 0)
        return false;
    globals->errorFlag = 0;
    return true;
}

int Voice::Process (PortBuffer* const* pairs) noexcept
{
    // A single voice takes the same path as a group, as a batch of one. The pairs are laid out
    // left and right in turn, so pair n starts at index 2n.
    VoiceBatch batch;
    batch.Add (*this, pairs);
    batch.Run();
    return batch.GetResult (0);
}

bool Voice::BeginBlock (BlockCursor& cursor) noexcept
{
    if (globals == nullptr || program == nullptr)
        return false;
    // Discards an error left from earlier work, which would otherwise fail this voice's first
    // module.
    globals->errorFlag = 0;
    const int state = GetState();
    if (IsSkipped() || state == stateUnused || state == stateStarted)
        return false;
    // Counts only blocks that are really rendered; refused blocks leave it alone.
    ++blockCounter;
    cursor = BlockCursor();
    return true;
}

Voice::BlockStep Voice::ContinueBlock (BlockCursor& cursor, PortBuffer* const* pairs, VoiceBatch& batch) noexcept
{
    // May be called several times per block: after waiting, the caller calls again with the same
    // cursor once the queued filters have run. Stage, pass, position and the envelope result live
    // in the cursor for that reason.
    Program& playing = *program;
    const ConnectionManager& manager = playing.GetManager();
    const int voiceModules = manager.GetVoiceCount() < moduleCount ? manager.GetVoiceCount() : moduleCount;
    const int keyboards = manager.GetKeyboardCount();
    // The order lists Keyboard, Envelopes, Vcas, then the rest. With 1 Keyboard, 3 Envelopes and 2
    // Vcas, the Envelopes end at 4, the Vcas at 6, and the passes scan from 6.
    const int envelopesEnd = keyboards + manager.GetEnvelopeCount();
    const int vcasEnd = envelopesEnd + manager.GetVcaCount();

    auto isRead = [&playing] (int instance)
    {
        const ModuleInstance* record = playing.GetInstanceRecord (instance);
        return record != nullptr && record->connectionsOut > 0;
    };
    auto run = [&] (int position) -> bool
    {
        ModuleSlot* module = modules[position];
        const int instance = manager.GetOrderEntry (position);
        // An empty slot or a module whose output nobody reads is skipped and counts as success.
        if (module == nullptr || ! isRead (instance))
            return true;
        ModuleGraph::ProcessModule (playing, *module, instance, connectionSources);
        return ! CheckErrorFlag();
    };

    if (cursor.stage == blockStageSources)
    {
        // The Keyboard, then the Envelopes, noting whether one still runs.
        if (keyboards > 0 && keyboards <= voiceModules && manager.GetOrderEntry (0) == keyboardInstance && ! run (0))
            return BlockStep::failed;
        for (int position = keyboards; position < envelopesEnd && position < voiceModules; ++position)
        {
            if (! run (position))
                return BlockStep::failed;
            // An Envelope that nothing reads is not rendered, so it must not keep the voice alive
            // either.
            if (modules[position] != nullptr && isRead (manager.GetOrderEntry (position))
                && ModuleDispatch::IsRunning (*modules[position]))
                cursor.envelopeRunning = true;
        }
        cursor.stage = blockStagePasses;
        cursor.pass = 1;
        cursor.position = vcasEnd;
    }

    if (cursor.stage == blockStagePasses)
    {
        // Modulators, sound sources, filters, then the rest; a stereo filter's
        // ladders wait in the batch for the other voices'.
        for (; cursor.pass <= 4; ++cursor.pass, cursor.position = vcasEnd)
            while (cursor.position < voiceModules)
            {
                // Advanced before the module runs, so that a call resumed after waiting goes on
                // with the next module instead of queueing this one again.
                const int position = cursor.position++;
                ModuleSlot* module = modules[position];
                if (module == nullptr || PassOf (module->GetKind()) != cursor.pass)
                    continue;
                const int instance = manager.GetOrderEntry (position);
                if (ModuleDispatch::GetLaneWork (*module) == ModuleKindFunctions::LaneWork::stereoLadder && isRead (instance))
                {
                    const bool waits = batch.QueueStereoFilter (playing, *module, instance, connectionSources);
                    if (CheckErrorFlag())
                        return BlockStep::failed;
                    if (waits)
                        return BlockStep::waiting;
                    // Nothing had to wait, so the pass simply goes on.
                    continue;
                }
                if (! run (position))
                    return BlockStep::failed;
            }
        cursor.stage = blockStageAmplifiers;
    }

    // The Vcas mix into the track's pairs: the Vca numbered n into pair n.
    for (int position = envelopesEnd; position < vcasEnd && position < voiceModules; ++position)
    {
        ModuleSlot* vca = modules[position];
        if (vca == nullptr)
            continue;
        const int instance = manager.GetOrderEntry (position);
        // Closes the Vcas for the block in which the fast release was requested; the state moves
        // on at the end of that block.
        if (GetState() == stateFastReleaseRequested)
            vca->SetModeByte (gateModeOff);
        // The second Vca gives pair 1 and writes to pairs[2] and pairs[3]. Vcas beyond the second
        // keep their own outputs.
        const int pair = instance - firstVcaInstance;
        PortBuffer* kept[2] = { vca->GetOutput (0), vca->GetOutput (1) };
        const bool bound = pairs != nullptr && pair >= 0 && pair < 2 && vca->GetKind() == vcaKind;
        if (bound)
        {
            vca->SetOutput (0, pairs[2 * pair]);
            vca->SetOutput (1, pairs[2 * pair + 1]);
        }
        // The track's pair is bound only for the length of this call. Unlike the other modules, a
        // Vca runs even when no connection reads it.
        if (ModuleDispatch::GetLaneWork (*vca) == ModuleKindFunctions::LaneWork::amplifier)
            batch.QueueAmplifier (playing, *vca, instance, connectionSources);
        else
            ModuleGraph::ProcessModule (playing, *vca, instance, connectionSources);
        if (bound)
        {
            // The pair is the track's, never the Vca's own: it must not reach the pool with it.
            vca->SetOutput (0, kept[0]);
            vca->SetOutput (1, kept[1]);
        }
        if (CheckErrorFlag())
            return BlockStep::failed;
    }

    // The gate states last for one rendered block, then turn into their lasting counterparts.
    switch (GetState())
    {
        case stateGateOn:               SetState (stateSounding); break;
        case stateGateOff:              SetState (stateReleasing); break;
        case stateFastReleaseRequested: SetState (stateFastRelease); break;
        default:
            // In trigger mode no gate off is needed: once no Envelope runs, the voice releases
            // itself and finishes just below, in the same block. The block of the gate on is
            // exempt, as it takes its own case above.
            if (IsTriggerMode() && ! cursor.envelopeRunning)
                SetState (stateReleasing);
            break;
    }
    if (GetState() == stateReleasing && ! cursor.envelopeRunning)
    {
        // The modules stay with the voice here; Stop or a later Start deals with them.
        SetState (stateFinished);
        blockCounter = 0;
    }
    return BlockStep::done;
}

//==============================================================================
void Voice::RemapModules (const ConnectionManager::RemapTable& remap, int oldVoiceCount, int newVoiceCount) noexcept
{
    // Keeps each module at the position the program's changed order gives its instance, since
    // every lookup goes by position.
    if (program != nullptr)
        ModuleGraph::RemapModuleTable (*program, remap, modules, moduleCount, 0, oldVoiceCount, 0, newVoiceCount);
}

void Voice::InsertSourceSlot (int index) noexcept
{
    if (index < 0 || index >= connectionSourceCount)
        return;
    // Runs from the end down so that no pointer is overwritten before it is moved: for index 2,
    // slot 2 moves to 3 and slot 2 becomes free. The last slot's content drops out.
    for (int c = connectionSourceCount - 1; c > index; --c)
        connectionSources[c] = connectionSources[c - 1];
    connectionSources[index] = nullptr;
}

void Voice::RemoveSourceSlot (int index) noexcept
{
    if (index < 0 || index >= connectionSourceCount)
        return;
    // Closes the gap so that later slots match their connection entries again. The removed pointer
    // is just overwritten; its reference count is not touched here.
    for (int c = index; c < connectionSourceCount - 1; ++c)
        connectionSources[c] = connectionSources[c + 1];
    connectionSources[connectionSourceCount - 1] = nullptr;
}

} // namespace NORVELL_VEXEL
