#pragma once

#include "VXD/parameters/ParameterId.h"
#include "NoteList.h"
#include "ResourceRecord.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class EngineFatalError;
class KernelEventStream;
class KernelGlobals;
class Program;
class Voice;
class VoiceSlotList;

/** The kernel's voice bookkeeping: it turns the pending entries of a track
    program's note list into voice allocations, re-triggers and releases (and
    the events that start and gate the voices), allocates voices under the cost
    budget and the nine resource counters, stealing from the tail of the voice
    slot list, and runs the two end-of-block passes that bring finished and
    stopped voices back. Audio thread only; fixed arrays; nothing allocates. */
class VoiceAllocator
{
public:
    static constexpr int voiceCount = 16;
    static constexpr int trackCount = ParameterIds::trackCount;

    // Internal events it writes.
    static constexpr int eventVoicesStarted = 26;
    static constexpr int eventNoteReleased = 27;
    static constexpr int eventVoicesRetriggered = 51;
    static constexpr int eventSoundingChanged = 66;
    static constexpr int eventKillStolenVoice = 80;

    /** What the allocator works on; all owned by the kernel. */
    struct Context
    {
        int kernelId = 1;
        KernelGlobals* globals = nullptr;
        KernelEventStream* stream = nullptr;
        EngineFatalError* fatalError = nullptr;
        VoiceSlotList* slots = nullptr;
        Voice* voices = nullptr;
        Program* const* programs = nullptr;       // 16
        const uint32_t (*costs)[2] = nullptr;     // 16 pairs; the first value is the voice cost
        ResourceRecord* freeResources = nullptr;
    };

    void Bind (const Context& context) noexcept { ctx = context; }

    /** The pending entries of track `trackSlot`'s note list. Entries that find
        no room in the event stream stay pending for the next block and the
        pass ends with -1; else 0. */
    int ProcessNoteList (int voicesPerNote, int voiceMode, int trackSlot) noexcept;

    /** `count` voices for a note of a track (the last taken in the lowest bits
        of `outWord`, the count in bits 28-31). 0, or -1 (outWord 0) when they
        cannot be had. */
    int Allocate (int trackSlot, int count, uint32_t cost, uint32_t& outWord, int note, bool monophonic) noexcept;

    /** Re-inserts the voices of a word into the slot list: state 6 (re-trigger)
        as sounding, state 7 (note-off) as released. Any other state is the
        fatal error (0, 878082202). */
    int ReleaseVoiceWord (uint32_t voiceWord, int state, bool monophonic, int note, int trackSlot) noexcept;

    /** Gives back voices that were allocated for a note but will not be started. */
    void AbandonVoiceWord (uint32_t voiceWord, int trackSlot) noexcept;

    /** The two end-of-block passes; the second also sweeps the note lists of the playable tracks. */
    void UpdateVoiceSlots() noexcept;
    void RetireVoices (uint16_t playableTracks) noexcept;

    int64_t GetCostInUse() const noexcept { return costInUse; }
    int64_t GetCostBudget() const noexcept { return costBudget; }
    void SetCostBudget (int64_t budget) noexcept { costBudget = budget; }

private:
    struct Pick
    {
        int voice;
        bool linked;
        bool takeOver;
    };

    /** What one allocation has found so far. A voice collected while fewer
        than `n` are taken is taken over for the note; one collected after that
        is only silenced, to free its cost and resources. */
    struct Allocation
    {
        int trackSlot = 0;
        int note = 0;
        bool monophonic = false;
        int n = 0;                 // voices wanted
        int64_t need = 0;          // their cost
        ResourceRecord needed;     // the resources of the voices not taken from this track's own
        Pick picks[voiceCount];
        int pickCount = 0;
        int taken = 0;
        bool collected[voiceCount] {};
        int64_t freedCost = 0;
        ResourceRecord freed;
        int cursor = -1;           // the list walk's next entry
    };

    enum class Walk { satisfied, budgetPassed, end };

    // The steps of Allocate.
    bool BudgetPasses (const Allocation& a, int64_t freedCost) const noexcept;
    /** The free resources and what the collected voices free cover what the note needs. */
    bool Covered (const Allocation& a) const noexcept;
    void Collect (Allocation& a, int voice, bool linked) noexcept;
    /** This track's released voices, in slot order; true when they are enough. */
    bool TakeOwnReleasedVoices (Allocation& a) noexcept;
    /** Free voices, when there are enough and the free resources cover them. */
    bool TakeFreeVoices (Allocation& a) noexcept;
    /** The slot list from its tail, until the note is satisfied (or, with the
        flag, until the budget passes) or the list ends. */
    Walk WalkFromTail (Allocation& a, bool stopWhenBudgetPasses) noexcept;
    /** Other tracks' released and finished voices; true when that satisfies the note. */
    bool TakeFinishedVoices (Allocation& a) noexcept;
    /** The cost and the resources change hands; the voices only silenced get
        their kill events and the taken ones start for the note. */
    int Commit (Allocation& a, const ResourceRecord& needed, bool countResources, uint32_t& outWord) noexcept;
    int SilenceCollected (const Allocation& a) noexcept;
    int TakeCollected (const Allocation& a, uint32_t& outWord) noexcept;

    /** The entry at `entryIndex` with its pending marks cleared, when it is pending
        and the event stream has room for its events; else null, with `result`
        0 (nothing pending) or -1 (no room: try again next block). */
    NoteList::Entry* TakePendingEntry (Program& program, int entryIndex, int& result) noexcept;
    int HandlePolyphonic (Program& program, int entryIndex, int voicesPerNote, int trackSlot) noexcept;
    int HandleMonophonic (Program& program, int entryIndex, int voicesPerNote, int trackSlot) noexcept;
    bool HasRoom (int words) const noexcept;
    void WriteNoteEvent (int opcode, int trackSlot, int note, int velocity, uint32_t voiceWord) noexcept;
    uint32_t CostOf (int trackSlot) const noexcept;
    ResourceRecord ResourcesOf (int trackSlot) const noexcept;
    uint32_t Clock() const noexcept;
    void Raise (int first, int second) noexcept;

    Context ctx;
    int64_t costBudget = 0;
    int64_t costInUse = 0;
};

} // namespace NORVELL_VEXEL
