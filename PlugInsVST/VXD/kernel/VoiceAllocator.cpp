/*
 * Turns the pending entries of a track's note list into voice assignments and reports them as
 * events on the kernel's stream. ProcessNoteList passes entries to the polyphonic or monophonic
 * handler, which allocates voices for a new note or moves the voices of an old one to another
 * state. An allocation gathers candidates first and touches shared state only in Commit: the cost
 * in use, the free resources and the slot list. UpdateVoiceSlots then copies what the voices did
 * into their slots, and RetireVoices gives back cost and resources from those slots, so a stop
 * noticed by the first is settled by the second when they run in that order.
 */
#include "VoiceAllocator.h"

#include "VXD/modules/runtime/EngineFatalError.h"
#include "KernelEventStream.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "NoteList.h"
#include "Program.h"
#include "Voice.h"
#include "VoiceSlotList.h"
#include "VoiceWord.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
constexpr FatalErrorCodes badReleaseState { 0, 878082202 };
constexpr FatalErrorCodes badNoteEntry { 3, 22 };
constexpr FatalErrorCodes noWordForKill { 1, 3 };
constexpr FatalErrorCodes takenNotLinked { -1, 2023406814 };
constexpr FatalErrorCodes freeButLinked { -1, 1737075661 };

using Entry = VoiceSlotList::Entry;
} // namespace

// Without a fatal error object this does nothing, so callers still return their own -1 after it.
void VoiceAllocator::Raise (int first, int second) noexcept
{
    if (ctx.fatalError != nullptr)
        ctx.fatalError->Raise (first, second);
}

// An index outside the tracks costs 0, so a slot entry without a real track, such as one holding
// 31, adds nothing to the budget sums.
uint32_t VoiceAllocator::CostOf (int trackSlot) const noexcept
{
    return ctx.costs != nullptr && trackSlot >= 0 && trackSlot < trackCount ? ctx.costs[trackSlot][0] : 0;
}

// A track without a program yields a default record. The need is read from the program at each
// call, when voices are taken and again when they go back, so the two sums balance only while it
// stays the same.
ResourceRecord VoiceAllocator::ResourcesOf (int trackSlot) const noexcept
{
    const Program* program = ctx.programs != nullptr && trackSlot >= 0 && trackSlot < trackCount ? ctx.programs[trackSlot] : nullptr;
    return program != nullptr ? program->GetVoiceResources() : ResourceRecord();
}

// The block count cut to 32 bits, used as the time stamp when a voice is inserted in the slot
// list.
uint32_t VoiceAllocator::Clock() const noexcept
{
    return ctx.globals != nullptr ? (uint32_t) ctx.globals->blockCount : 0u;
}

// A missing stream counts as having no room.
bool VoiceAllocator::HasRoom (int words) const noexcept
{
    return ctx.stream != nullptr && ctx.stream->GetFreeCount() >= words;
}

void VoiceAllocator::WriteNoteEvent (int opcode, int trackSlot, int note, int velocity, uint32_t voiceWord) noexcept
{
    // A word of 0 is what a failed allocation leaves, so such a note produces no event; neither
    // does a word that belongs to another kernel.
    if (voiceWord == 0 || VoiceWord::GetKernel (voiceWord) != ctx.kernelId)
        return;
    // From the low bits up: opcode (8), kernel id (4), track (4), note (8), velocity (8). Track 3,
    // note 60 and velocity 100 on kernel 0 give 0x643C3000 plus the opcode. The opcode is not
    // masked, so it must stay below 256 or it would spill into the kernel id.
    const uint32_t words[2] = {
        (uint32_t) opcode | ((uint32_t) (ctx.kernelId & 0x0f) << 8) | ((uint32_t) (trackSlot & 0x0f) << 12)
            | ((uint32_t) (note & 0xff) << 16) | ((uint32_t) (velocity & 0xff) << 24),
        voiceWord
    };
    // Both words go in with one call and are committed only when it returns 0, so the voice word
    // is not parted from its event.
    if (ctx.stream->Write (words, 2) == 0)
        ctx.stream->Commit();
}

//==============================================================================
int VoiceAllocator::ProcessNoteList (int voicesPerNote, int voiceMode, int trackSlot) noexcept
{
    Program* program = ctx.programs != nullptr && trackSlot >= 0 && trackSlot < trackCount ? ctx.programs[trackSlot] : nullptr;
    if (program == nullptr || ctx.slots == nullptr || ctx.stream == nullptr)
        return 0;
    NoteList& list = program->GetNoteList();
    // A note takes at least one voice and at most the four a voice word holds.
    const int perNote = std::clamp (voicesPerNote, 1, VoiceWord::maxVoices);

    // The indexes first: handling an entry may remove others (a voice stolen from this track).
    uint8_t pending[NoteList::capacity];
    int pendingCount = 0;
    // From modeMonoHighest to modeTrigger just the last entry counts, and only if it is pending;
    // earlier pending ones are left as they are. Up to modeMonoLowest the pending entries are
    // gathered in list order.
    const bool onlyLast = voiceMode >= Program::modeMonoHighest && voiceMode <= Program::modeTrigger;
    if (onlyLast)
    {
        if (NoteList::Entry* last = list.Last(); last != nullptr && last->IsPending())
            pending[pendingCount++] = last->index;
    }
    else if (voiceMode <= Program::modeMonoLowest)
    {
        for (NoteList::Entry* e = list.First(); e != nullptr && pendingCount < NoteList::capacity; e = list.Next (*e))
            if (e->IsPending())
                pending[pendingCount++] = e->index;
    }

    // modeMonoLowest is included here although it gathers entries like the polyphonic modes:
    // several entries may be handled, but all on the track's one current voice word.
    const bool monophonic = voiceMode >= Program::modeMonoLowest;
    for (int i = 0; i < pendingCount; ++i)
    {
        const int result = monophonic ? HandleMonophonic (*program, pending[i], perNote, trackSlot)
                                      : HandlePolyphonic (*program, pending[i], perNote, trackSlot);
        // Entries not yet reached keep their pending bit, so a later call finds them again.
        if (result < 0)
            return -1;
    }

    // When the stream has no room for the word, the transition stays set and a later call reports
    // it. The first key down on track 2 gives 0x10200 plus the opcode: the track from bit 8, the 1
    // at bit 16.
    const int transition = list.GetKeyTransition();
    if ((transition == NoteList::firstKeyDown || transition == NoteList::lastKeyUp) && HasRoom (1))
    {
        const uint32_t word = (uint32_t) eventSoundingChanged | ((uint32_t) trackSlot << 8)
                            | ((uint32_t) (transition == NoteList::firstKeyDown ? 1 : 0) << 16);
        if (ctx.stream->WriteWord (word) == 0)
            ctx.stream->Commit();
        list.ClearKeyTransition();
    }
    return 0;
}

// Null with result 0 means there is nothing to do, because the entry is gone or no longer pending;
// null with -1 means the stream is too full and the caller must stop.
NoteList::Entry* VoiceAllocator::TakePendingEntry (Program& program, int entryIndex, int& result) noexcept
{
    result = 0;
    NoteList::Entry* entry = program.GetNoteList().At (entryIndex);
    if (entry == nullptr || ! entry->IsPending())
        return nullptr;
    // Two words for the event, and room for a kill event per voice an allocation may silence.
    if (! HasRoom (entry->GetType() == NoteList::typeNoteOn ? 2 + voiceCount : 2))
    {
        // The room is tested before any flag changes, so the entry is still pending when the
        // stream has drained. With 16 voices a note-on asks for 18 free words.
        result = -1;
        return nullptr;
    }
    // From here on the entry counts as handled, even if its allocation fails; the note is then not
    // tried again.
    entry->flags = (uint8_t) (entry->flags & ~(NoteList::pendingBit | NoteList::freshBit));
    return entry;
}

// Here each note keeps its own voices: the word is stored in the entry at note-on, and the later
// retrigger or note-off finds the voices through it.
int VoiceAllocator::HandlePolyphonic (Program& program, int entryIndex, int voicesPerNote, int trackSlot) noexcept
{
    int result = 0;
    NoteList::Entry* entry = TakePendingEntry (program, entryIndex, result);
    if (entry == nullptr)
        return result;
    const int type = entry->GetType();

    switch (type)
    {
        case NoteList::typeNoteOn:
        {
            // Stays 0 when the allocation fails. The entry then names no voices, and
            // WriteNoteEvent sends nothing for it.
            uint32_t word = 0;
            if (Allocate (trackSlot, voicesPerNote, CostOf (trackSlot), word, entry->note, false) == 0)
                word = VoiceWord::WithKernel (word, ctx.kernelId);
            entry->voiceWord = word;
            WriteNoteEvent (eventVoicesStarted, trackSlot, entry->note, entry->velocity, word);
            return 0;
        }
        case NoteList::typeRetrigger:
            ReleaseVoiceWord (entry->voiceWord, Voice::stateSounding, false, entry->note, trackSlot);
            WriteNoteEvent (eventVoicesRetriggered, trackSlot, entry->note, entry->velocity, entry->voiceWord);
            return 0;
        case NoteList::typeNoteOff:
            ReleaseVoiceWord (entry->voiceWord, Voice::stateGateOff, false, entry->note, trackSlot);
            WriteNoteEvent (eventNoteReleased, trackSlot, entry->note, 0, entry->voiceWord);
            return 0;
        default:
            Raise (badNoteEntry.first, badNoteEntry.second);
            return -1;
    }
}

// The track's voices are held in the program's current voice word, not in the entry, so a new note
// takes over the voices of the one before it instead of allocating more.
int VoiceAllocator::HandleMonophonic (Program& program, int entryIndex, int voicesPerNote, int trackSlot) noexcept
{
    int result = 0;
    NoteList::Entry* entry = TakePendingEntry (program, entryIndex, result);
    if (entry == nullptr)
        return result;
    const int type = entry->GetType();

    const int32_t current = program.GetCurrentVoiceWord();
    // A word that names no voices is treated like -1, so the next note allocates afresh.
    const bool hasCurrent = current != -1 && VoiceWord::GetCount ((uint32_t) current) > 0;
    switch (type)
    {
        case NoteList::typeNoteOn:
            if (hasCurrent)
            {
                ReleaseVoiceWord ((uint32_t) current, Voice::stateSounding, true, entry->note, trackSlot);
                WriteNoteEvent (eventVoicesRetriggered, trackSlot, entry->note, entry->velocity, (uint32_t) current);
            }
            else
            {
                uint32_t word = 0;
                if (Allocate (trackSlot, voicesPerNote, CostOf (trackSlot), word, entry->note, true) == 0)
                {
                    word = VoiceWord::WithKernel (word, ctx.kernelId);
                    // Set only after success; a failed allocation leaves the old value, and the
                    // next note-on tries again.
                    program.SetCurrentVoiceWord ((int32_t) word);
                }
                WriteNoteEvent (eventVoicesStarted, trackSlot, entry->note, entry->velocity, word);
            }
            return 0;
        case NoteList::typeNoteOff:
            if (hasCurrent)
            {
                // The released note keeps the voices until they end, so that a new note can take its entry.
                ReleaseVoiceWord ((uint32_t) current, Voice::stateGateOff, true, entry->note, trackSlot);
                entry->voiceWord = (uint32_t) current;
                WriteNoteEvent (eventNoteReleased, trackSlot, entry->note, 0, (uint32_t) current);
            }
            return 0;
        // The entry is used up without an event, since its pending bit is already cleared.
        case NoteList::typeRetrigger:
            return 0;
        default:
            Raise (badNoteEntry.first, badNoteEntry.second);
            return -1;
    }
}

// Gives the voices of a word a new state by taking them out of the slot list and inserting them
// again, which also renews their note and time stamp. WalkFromTail depends on the resulting list
// order. A word without voices returns 0.
int VoiceAllocator::ReleaseVoiceWord (uint32_t voiceWord, int state, bool monophonic, int note, int trackSlot) noexcept
{
    if (state != Voice::stateSounding && state != Voice::stateGateOff)
    {
        Raise (badReleaseState.first, badReleaseState.second);
        return -1;
    }
    for (int i = 0; i < VoiceWord::GetCount (voiceWord); ++i)
    {
        const int v = VoiceWord::GetVoice (voiceWord, i);
        Entry* entry = ctx.slots->GetEntry (v);
        // Only this track's linked voices: a word never outlives the voices it names otherwise.
        if (entry == nullptr || ! entry->IsLinked() || entry->track != trackSlot)
            continue;
        // Kept across the removal and insertion, so that RetireVoices still knows whether this
        // voice owes cost and resources.
        const uint8_t releaseFlags = entry->releaseFlags;
        if (ctx.slots->Remove (v) < 0
            || ctx.slots->Insert (v, trackSlot, state, state == Voice::stateSounding, note, monophonic, Clock()) < 0)
            return -1;
        entry->releaseFlags = releaseFlags;
    }
    return 0;
}

// Gives up voices that were allocated but have not been seen with their gate on. Voices of the
// word that have moved past stateStarting, or now belong to another track, are left alone.
void VoiceAllocator::AbandonVoiceWord (uint32_t voiceWord, int trackSlot) noexcept
{
    if (ctx.slots == nullptr || ctx.voices == nullptr)
        return;
    for (int i = 0; i < VoiceWord::GetCount (voiceWord); ++i)
    {
        const int v = VoiceWord::GetVoice (voiceWord, i);
        Entry* entry = ctx.slots->GetEntry (v);
        if (entry == nullptr || entry->track != trackSlot || entry->allocatorState != VoiceSlotList::stateStarting)
            continue;
        // Stopped, the voice goes back at the end of this block, its cost and resources with it.
        ctx.voices[v].Stop (1);
        // releaseInProgram is added to the two flags an allocation sets, because RetireVoices
        // drops a stopped voice from its program only when it is present.
        entry->releaseFlags = VoiceSlotList::returnCost | VoiceSlotList::returnResources | VoiceSlotList::releaseInProgram;
    }
}

//==============================================================================
int VoiceAllocator::Allocate (int trackSlot, int count, uint32_t cost, uint32_t& outWord, int note, bool monophonic) noexcept
{
    // Cleared before any test, so every failure leaves the caller a word of 0.
    outWord = 0;
    if (ctx.slots == nullptr || ctx.freeResources == nullptr || trackSlot < 0 || trackSlot >= trackCount || count <= 0)
        return -1;
    // The searches below record their choices only in this object. If they fail, slots, cost and
    // free resources are as they were before the call.
    Allocation a;
    a.trackSlot = trackSlot;
    a.note = note;
    a.monophonic = monophonic;
    a.n = std::min (count, VoiceWord::maxVoices);
    // Computed in 64 bits: four voices at a cost of 3,000,000,000 need 12,000,000,000, which 32
    // bits can't hold.
    a.need = (int64_t) a.n * cost;

    // This track's finished voices still hold their modules: the cheapest choice.
    if (BudgetPasses (a, 0) && TakeOwnReleasedVoices (a))
        return Commit (a, ResourceRecord(), false, outWord);

    // The others need their modules and buffers.
    a.needed = ResourcesOf (trackSlot).Times (a.n - a.taken);
    // The position is kept in the allocation, so the second walk goes on where the first stopped
    // instead of starting at the tail again.
    a.cursor = ctx.slots->GetTail();

    bool satisfied = false;
    if (BudgetPasses (a, 0))
    {
        // Free voices, when the pools can give what they need.
        satisfied = TakeFreeVoices (a);
    }
    else
    {
        // Over budget: take from the list until the budget passes.
        const Walk result = WalkFromTail (a, true);
        // The whole list was walked without meeting the budget. A walk that only passed the budget
        // goes on below, as voices or resources may still be short.
        if (result == Walk::end)
            return -1;
        satisfied = result == Walk::satisfied;
    }

    // Other tracks' finished voices give back what their kept modules hold;
    // then the list walk goes on to its end.
    if (! satisfied)
        satisfied = TakeFinishedVoices (a) || WalkFromTail (a, false) == Walk::satisfied;

    if (! satisfied)
        return -1;
    // Only voices that must take modules are charged: with three wanted and one of the track's own
    // finished voices collected, a.needed covers two.
    return Commit (a, a.needed, true, outWord);
}

// With a budget of 100, 90 in use and a need of 20, this fails with nothing freed (10 left) and
// passes once 15 are freed (25 left).
bool VoiceAllocator::BudgetPasses (const Allocation& a, int64_t freedCost) const noexcept
{
    return costBudget - (costInUse - freedCost) >= a.need;
}

// Adds up on a copy; the real free record changes only in Commit.
bool VoiceAllocator::Covered (const Allocation& a) const noexcept
{
    ResourceRecord total = *ctx.freeResources;
    total.Add (a.freed);
    return total.Covers (a.needed);
}

// The first n picks will play the note; later ones only give up what they hold. With n = 2, a
// third pick has takeOver false and is silenced. The collected mark keeps the later searches from
// counting a voice twice.
void VoiceAllocator::Collect (Allocation& a, int v, bool linked) noexcept
{
    const bool takeOver = a.taken < a.n;
    a.picks[a.pickCount++] = { v, linked, takeOver };
    a.collected[v] = true;
    if (takeOver)
        ++a.taken;
}

// Looks for the unlinked voices that RetireVoices left in stateReleasing with their track kept.
// Those found stay collected even if they are too few, and the other searches fill up the rest.
bool VoiceAllocator::TakeOwnReleasedVoices (Allocation& a) noexcept
{
    for (int v = 0; v < voiceCount && a.taken < a.n; ++v)
    {
        const Entry& entry = *ctx.slots->GetEntry (v);
        if (entry.allocatorState == VoiceSlotList::stateReleasing && ! entry.IsLinked() && entry.track == a.trackSlot)
            Collect (a, v, false);
    }
    return a.taken == a.n;
}

bool VoiceAllocator::TakeFreeVoices (Allocation& a) noexcept
{
    // Gathered aside first, because this search is all or nothing: if voices or resources fall
    // short, none is collected and the next search starts clean.
    int found[VoiceWord::maxVoices];
    int foundCount = 0;
    for (int v = 0; v < voiceCount && foundCount < a.n - a.taken; ++v)
    {
        const Entry& entry = *ctx.slots->GetEntry (v);
        if (entry.allocatorState == VoiceSlotList::stateFree && ! entry.IsLinked() && ! a.collected[v])
            found[foundCount++] = v;
    }
    if (foundCount != a.n - a.taken || ! ctx.freeResources->Covers (a.needed))
        return false;
    for (int i = 0; i < foundCount; ++i)
        Collect (a, found[i], false);
    return true;
}

VoiceAllocator::Walk VoiceAllocator::WalkFromTail (Allocation& a, bool stopWhenBudgetPasses) noexcept
{
    // The entry released longest ago first, sounding ones oldest first after
    // the released ones. Monophonic voices and voices already taken away are
    // never taken.
    int steps = 0;
    // The step limit ends the walk even if the links should form a ring.
    while (a.cursor >= 0 && a.cursor < voiceCount && steps++ < voiceCount)
    {
        const int v = a.cursor;
        const Entry& entry = *ctx.slots->GetEntry (v);
        // Moved on before the tests below, so that neither a skip nor an early return makes a
        // resumed walk visit this entry again.
        a.cursor = entry.previous;
        if (entry.HasModeFlag() || entry.allocatorState == VoiceSlotList::stateTakenAway || a.collected[v])
            continue;
        Collect (a, v, true);
        a.freedCost += CostOf (entry.track);
        a.freed.Add (ResourcesOf (entry.track));
        if (BudgetPasses (a, a.freedCost))
        {
            // Passing the budget is not enough: there must also be n voices to take over and
            // resources for their modules. Otherwise the first walk stops here, so that finished
            // voices are tried before more linked ones are taken.
            if (a.taken == a.n && Covered (a))
                return Walk::satisfied;
            if (stopWhenBudgetPasses)
                return Walk::budgetPassed;
        }
    }
    return Walk::end;
}

// The loop does not stop at n, since voices beyond n can still free resources. No cost is added: a
// voice in stateReleasing had its cost returned by RetireVoices.
bool VoiceAllocator::TakeFinishedVoices (Allocation& a) noexcept
{
    for (int v = 0; v < voiceCount; ++v)
    {
        const Entry& entry = *ctx.slots->GetEntry (v);
        if ((entry.allocatorState == VoiceSlotList::stateReleasing || entry.allocatorState == VoiceSlotList::stateFinished)
            && ! entry.HasModeFlag() && ! entry.IsLinked() && ! a.collected[v])
        {
            Collect (a, v, false);
            a.freed.Add (ResourcesOf (entry.track));
        }
    }
    return a.taken == a.n && BudgetPasses (a, a.freedCost) && Covered (a);
}

int VoiceAllocator::Commit (Allocation& a, const ResourceRecord& needed, bool countResources, uint32_t& outWord) noexcept
{
    // With 90 in use, a need of 20 and 15 freed, 95 are in use afterwards.
    costInUse = std::max<int64_t> (0, costInUse + a.need - a.freedCost);
    // Skipped when the track's own finished voices cover the whole note: they kept their modules
    // and those resources were never given back, so charging them again would count them twice.
    if (countResources)
    {
        ResourceRecord& free = *ctx.freeResources;
        free.Add (a.freed);
        free.Add (needed, -1);
    }
    // Done before the new voices are set up, and before the caller writes the start event, so the
    // kills come ahead of it in the stream.
    if (SilenceCollected (a) < 0)
        return -1;
    return TakeCollected (a, outWord);
}

int VoiceAllocator::SilenceCollected (const Allocation& a) noexcept
{
    for (int i = 0; i < a.pickCount; ++i)
    {
        const int v = a.picks[i].voice;
        Entry& entry = *ctx.slots->GetEntry (v);
        if (a.picks[i].takeOver)
            continue;
        // Silenced only: its kill comes through the stream, its resources went to this note.
        if (a.picks[i].linked && entry.track < trackCount && ctx.programs[entry.track] != nullptr)
            ctx.programs[entry.track]->DropVoice (v);
        entry.allocatorState = VoiceSlotList::stateTakenAway;
        // Commit has already credited this voice's cost and resources; with a flag left set,
        // RetireVoices would return them a second time when the voice stops.
        entry.releaseFlags = 0;
        // The voice's own word carries its note serial in the top byte, so the kill ends just the
        // note sounding now. Without voices that byte is 0; voice 5 on kernel 1 then gives 0x50100
        // plus the opcode.
        const uint32_t kill = ctx.voices != nullptr ? ctx.voices[v].StopEventWord (eventKillStolenVoice, ctx.kernelId)
                                                    : (uint32_t) eventKillStolenVoice | ((uint32_t) (ctx.kernelId & 0xff) << 8) | ((uint32_t) v << 16);
        // TakePendingEntry made sure of a word per voice before the allocation began, so a failure
        // here is raised as fatal rather than retried.
        if (ctx.stream->WriteWord (kill) < 0)
        {
            Raise (noWordForKill.first, noWordForKill.second);
            return -1;
        }
        ctx.stream->Commit();
    }
    return 0;
}

int VoiceAllocator::TakeCollected (const Allocation& a, uint32_t& outWord) noexcept
{
    uint32_t word = 0;
    for (int i = 0; i < a.pickCount; ++i)
    {
        if (! a.picks[i].takeOver)
            continue;
        const int v = a.picks[i].voice;
        Entry& entry = *ctx.slots->GetEntry (v);
        if (a.picks[i].linked)
        {
            // The link seen while collecting must still hold, or the slot list and this allocation
            // disagree.
            if (! entry.IsLinked())
            {
                Raise (takenNotLinked.first, takenNotLinked.second);
                return -1;
            }
            // The former owner must forget the voice while the entry still names its track; the
            // insertion below writes the new one.
            if (entry.track < trackCount && ctx.programs[entry.track] != nullptr)
                ctx.programs[entry.track]->DropVoice (v);
            if (ctx.slots->Remove (v) < 0)
                return -1;
        }
        else if (entry.IsLinked())
        {
            Raise (freeButLinked.first, freeButLinked.second);
            return -1;
        }
        if (ctx.slots->Insert (v, a.trackSlot, VoiceSlotList::stateStarting, true, a.note, a.monophonic, Clock()) < 0)
            return -1;
        // Marks the voice as owing both, so that RetireVoices returns them when it stops.
        entry.releaseFlags = VoiceSlotList::returnCost | VoiceSlotList::returnResources;
        word = VoiceWord::Append (word, v);
    }
    outWord = word;
    return 0;
}

//==============================================================================
void VoiceAllocator::UpdateVoiceSlots() noexcept
{
    // Voices move on by themselves while they render; this brings the slots up to date so that the
    // next allocation and RetireVoices see where each voice stands.
    if (ctx.slots == nullptr || ctx.voices == nullptr)
        return;
    for (int v = 0; v < voiceCount; ++v)
    {
        Voice& voice = ctx.voices[v];
        Entry& entry = *ctx.slots->GetEntry (v);
        const int state = voice.GetState();
        const int slotState = entry.allocatorState;
        if (state == Voice::stateFinished)
        {
            // Back to the state before the gate, in which Process does nothing. The voice falls
            // silent but keeps its modules for a later note of its track.
            voice.SetState (Voice::stateStarted);
            voice.SetNote (0);
            entry.allocatorState = VoiceSlotList::stateFinished;
        }
        else if ((slotState == VoiceSlotList::stateStarting && state == Voice::stateGateOn)
                 || (slotState == Voice::stateGateOn && state == Voice::stateSounding)
                 || (slotState == Voice::stateGateOff && state == Voice::stateReleasing))
        {
            // The slot follows only these single steps, and takes over the voice's own number
            // because both use the same values for these states. Any other pairing leaves the slot
            // as it is.
            entry.allocatorState = (uint8_t) state;
        }
        else if (state == Voice::stateStopped)
        {
            entry.allocatorState = slotState == VoiceSlotList::stateTakenAway ? VoiceSlotList::stateStoppedAfterTakenAway
                                                                              : VoiceSlotList::stateStopped;
            // Resetting the voice makes sure that one stop is noted once, not in every later call.
            voice.SetState (Voice::stateUnused);
            voice.SetTrack (Voice::noTrack);
        }
    }
}

void VoiceAllocator::RetireVoices (uint16_t playableTracks) noexcept
{
    if (ctx.slots == nullptr || ctx.freeResources == nullptr)
        return;
    for (int v = 0; v < voiceCount; ++v)
    {
        Entry& entry = *ctx.slots->GetEntry (v);
        const int track = entry.track;
        Program* program = track < trackCount && ctx.programs != nullptr ? ctx.programs[track] : nullptr;
        // Track and flags are read up front because they are needed after Remove, when the entry
        // can no longer be relied on for them.
        const uint8_t flags = entry.releaseFlags;

        if (entry.allocatorState == VoiceSlotList::stateStopped || entry.allocatorState == VoiceSlotList::stateStoppedAfterTakenAway)
        {
            if ((flags & VoiceSlotList::returnCost) != 0)
                costInUse = std::max<int64_t> (0, costInUse - CostOf (track));
            // A stolen voice arrives here with its flags cleared, so it returns nothing; one that
            // ended by itself or was abandoned returns what it owes.
            if ((flags & VoiceSlotList::returnResources) != 0)
                ctx.freeResources->Add (ResourcesOf (track));
            if ((flags & VoiceSlotList::releaseInProgram) != 0 && program != nullptr)
                program->DropVoice (v);
            if (entry.IsLinked())
                ctx.slots->Remove (v);
            else
                ctx.slots->ResetEntry (v);
        }
        else if (entry.allocatorState == VoiceSlotList::stateFinished)
        {
            // Finished: the cost comes back now, the resources when its kept modules go.
            if ((flags & VoiceSlotList::returnCost) != 0)
                costInUse = std::max<int64_t> (0, costInUse - CostOf (track));
            if (program != nullptr)
                program->DropVoice (v);
            if (entry.IsLinked())
                ctx.slots->Remove (v);
            // The track is written back after the removal so that TakeOwnReleasedVoices can match
            // it and ResourcesOf can still tell what the kept modules hold.
            Entry& kept = *ctx.slots->GetEntry (v);
            kept.allocatorState = VoiceSlotList::stateReleasing;
            kept.track = (uint8_t) track;
            // The cost flag goes, as the cost was just returned and must not come back twice; the
            // resource flag stays until the modules are released.
            kept.releaseFlags = (uint8_t) (flags & VoiceSlotList::returnResources);
        }
    }

    // Runs after the voices above were dropped from their programs, so note-offs that lost their
    // last voice in this call can go at once. A mask of 5 selects tracks 0 and 2.
    for (int s = 0; s < trackCount; ++s)
        if ((playableTracks & (1u << s)) != 0 && ctx.programs != nullptr && ctx.programs[s] != nullptr)
            ctx.programs[s]->GetNoteList().RemoveVoicelessNoteOffs();
}

} // namespace NORVELL_VEXEL
