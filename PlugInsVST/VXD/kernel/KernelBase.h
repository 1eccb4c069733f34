#pragma once

#include "VXD/parameters/ParameterId.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "KernelCommandParser.h"
#include "KernelEventStream.h"
#include "KernelRecordWriter.h"
#include "KernelTrackLifecycle.h"
#include "VXD/modules/runtime/KernelMessenger.h"
#include "NoteRing.h"
#include "ResourceRecord.h"
#include "VoiceAllocator.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
class ModulePortTable;
class Program;
class Voice;
class VoiceSlotList;
struct KernelMessage;
struct ModuleInstance;
struct ModuleSlot;
struct PortBuffer;

/** One chunk of a module engine record (commands 71 and 72), as offered to the
    derived kernel before the base loads it. */
struct RecordChunk
{
    int opcode = 0;           // 71 load, 72 replace
    int track = 0;            // 0 = the project's global instances
    int level = 0;
    int kind = 0;
    int number = 0;
    int instance = -1;        // -1 when (level, kind, number) names no instance
    int chunkIndex = 0;
    bool lastChunk = false;
    const uint8_t* bytes = nullptr;
    int byteCount = 0;
    ModuleInstance* record = nullptr;
};

/** The free counts of the nine resources every track program declares per voice. */
using FreeResources = ResourceRecord;

/** The generic core of the engine kernel: it parses the queued command bytes
    into its event stream, executes the stream once per block, loads module
    engine records and instance words, keeps the sixteen track slots with their
    program life cycle and routes notes to the tracks. It renders nothing
    itself: the plug-in kernel runs its steps in a fixed order per 32-frame
    block and the drum-machine kernel fills in the virtual operations.

    Everything here runs on the audio thread. Indexes and lengths taken from a
    command are checked; a bad one drops that command. */
class KernelBase : public KernelMessenger
{
public:
    static constexpr int trackCount = ParameterIds::trackCount;
    static constexpr int voiceCount = 16;
    static constexpr int sendsPerTrack = 4;
    static constexpr int scratchBytes = 1024;
    static constexpr int outputAreaFloats = 80;
    static constexpr int holdCountdownBlocks = 4;
    static constexpr int maxConnectionIndex = 79;

    // Track slot states.
    static constexpr int trackIdle = 1;
    static constexpr int trackHoldCountdown = 2;
    static constexpr int trackWaitingForSilence = 3;
    static constexpr int trackWaitingForProgram = 4;
    static constexpr int trackProgramReady = 5;
    static constexpr int trackAboutToPlay = 6;
    static constexpr int trackSilenceThenPlayable = 7;
    static constexpr int trackPlayable = 8;

    /** Which queue a command body came from: each queue has its own parser, so a
        command split over two messages of one queue is never mixed with the other. */
    enum class CommandSource { audioQueue, guiQueue };

    KernelBase (int kernelId, KernelGlobals* globals, ModulePortTable* portTable);
    ~KernelBase() override;

    KernelBase (const KernelBase&) = delete;
    KernelBase& operator= (const KernelBase&) = delete;

    // Virtual operations, in slot order.
    KernelMessage* AllocOutgoing (int bytes) override = 0;
    /** Not used in this system. */
    virtual KernelMessage* StageFixedMessage (uint32_t header) { return nullptr; }
    virtual void FlushOutgoing() = 0;
    virtual void RunIdleHook() { IdleHook(); }
    virtual void Start();
    /** A negative answer stops the event execution of this block with the word left in the stream. */
    virtual int PreDispatchEvent (uint32_t word) { return 0; }
    virtual int QueryReserved() { return 0; }
    virtual void TrackHoldNotice (int track, int flag, int argument) {}
    /** True when the derived kernel took the chunk itself. */
    virtual bool TakeRecordChunk (const RecordChunk& chunk) = 0;
    virtual void SetParameter (int id, float value, bool f0, bool f1, bool f2, bool f3, bool f4) {}
    /** A set-parameter command for the value the parameter store holds now (see KernelOpcode::storedValueBit). */
    virtual void SetStoredParameter (int id, bool f0, bool f1, bool f2, bool f3, bool f4) {}
    virtual bool InterceptNote (int b1, int b2, int b3, int opcode) { return false; }
    virtual void ReadReservedWord (uint32_t& out) { out = 0; }
    virtual void BindTrackPrograms() = 0;
    virtual void IdleHook() = 0;
    virtual void BeforeProgramsHook() = 0;
    virtual void ProcessBusesAndMaster() = 0;
    virtual int OnStart() = 0;
    virtual ModuleSlot* GetGlobalInstanceData (int instance) = 0;
    virtual ModuleInstance* GetGlobalInstanceRecord (int instance) = 0;
    /** A command the base does not know (b1 selects the action). It may take
        further words with TakeEventWord. Negative = refused: fatal error (4, 23). */
    virtual int HandleExtendedCommand (uint32_t word) { return -1; }

    /** Feeds `byteCount` bytes of a queue message body to the parser of its queue.
        Stops at the first -1 (event stream full); a -2 raises the fatal error
        (54, 18) and stops. Returns the last result. */
    int ParseCommandBytes (const uint8_t* body, int byteCount, CommandSource source = CommandSource::guiQueue) noexcept;

    /** Executes every readable word of the event stream. */
    int ExecuteEvents() noexcept;
    /** Executes the voice events the note lists of this block wrote (voice
        starts, re-triggers, releases and the kills of stolen voices), so that
        a note sounds in the block whose command carried it. */
    int ExecuteVoiceEvents() noexcept;

    /** One step of the track state machine; the staged report (90 or 93) or null. */
    KernelMessage* AdvanceTrackStates() noexcept;
    /** The note path: true unless all tracks are held. */
    bool NoteToTracks (int status, int channel, int note, int velocity) noexcept;
    /** The pending notes of one playable track's program to voice allocations,
        re-triggers and releases (only tracks in state 8, whose voices can start). */
    int ProcessNoteLists (int voicesPerNote, int voiceMode, int trackSlot) noexcept;
    /** `count` voices for a note of a track under the cost budget and the free
        resources, stealing when needed. 0, or -1 with outWord 0. */
    int AllocateVoices (int kernelIndex, int trackSlot, int count, uint32_t cost, uint32_t& outWord, int note,
                        bool monophonic) noexcept;
    /** Event 76 for every voice slot of the track. A kill the full event stream
        refuses is kept and carried out after the stream's words this block. */
    void ReleaseTrackVoices (int trackSlot) noexcept;
    /** What command 45 does, for one slot. */
    void ResetTrack (int trackSlot) noexcept;
    /** Plays the held note-offs of every track whose hold went off. */
    void ReplayHeldNotes() noexcept;
    /** The two end-of-block voice passes. */
    void UpdateVoiceSlots() noexcept;
    void RetireVoices() noexcept;
    /** For a render stage: a voice whose fast release runs gets its waiting note
        started after this block (event 51). False when the stream is full. */
    bool PostFastReleaseRestart (int voice) noexcept;
    /** For HandleExtendedCommand: takes the next word of the command being executed. */
    int TakeEventWord (uint32_t& out) noexcept { return executing->Take (out); }

    // State.
    int GetKernelId() const noexcept { return kernelId; }
    bool IsStarted() const noexcept { return started; }
    const EngineFatalError& GetFatalError() const noexcept { return fatalError; }
    bool IsStopped() const noexcept { return fatalError.IsStopped(); }
    KernelGlobals& GetGlobals() noexcept { return *globals; }
    KernelEventStream& GetEventStream() noexcept { return eventStream; }
    const FreeResources& GetFreeResources() const noexcept { return freeResources; }

    float GetTempo() const noexcept;
    void SetTempo (float tempo) noexcept;
    float GetKernelTempo() const noexcept { return kernelTempo; }
    float GetSampleRate() const noexcept;
    bool IsClockRunning() const noexcept { return clockRunning != 0; }

    // Inline: the block asks them of every track several times.
    int GetTrackState (int s) const noexcept { return s >= 0 && s < trackCount ? slots[s].state : 0; }
    bool IsTrackLoaded (int s) const noexcept { return s >= 0 && s < trackCount && slots[s].loaded != 0; }
    bool IsTrackEnabled (int s) const noexcept { return s >= 0 && s < trackCount && slots[s].enabled != 0; }
    bool IsTrackPlayable (int trackSlot) const noexcept { return IsTrackLoaded (trackSlot) && IsTrackEnabled (trackSlot); }
    bool IsNoteHoldOn (int trackSlot) const noexcept;
    int GetHeldNoteCount (int trackSlot) const noexcept;
    Program* GetTrackProgram (int s) const noexcept { return s >= 0 && s < trackCount ? programs[s] : nullptr; }
    /** Send reference `index` (routing bit x 2 + channel) of a track. */
    PortBuffer* GetSendBuffer (int trackSlot, int index) const noexcept;
    /** The area a track's program writes its output into (80 floats). */
    float* GetTrackOutputArea (int trackSlot) noexcept { return slots[trackSlot].outputArea; }
    uint32_t GetVoiceCost (int trackSlot, int which) const noexcept;
    int64_t GetCostInUse() const noexcept { return allocator.GetCostInUse(); }
    int64_t GetCostBudget() const noexcept { return allocator.GetCostBudget(); }
    /** The cost budget (0 in this system). */
    void SetCostBudget (int64_t budget) noexcept { allocator.SetCostBudget (budget); }
    /** Bit s set for every track slot in state 8 that is loaded and enabled. */
    uint16_t GetPlayableMask() const noexcept;

    /** The engine record and the module state of an instance: track 0 asks the
        derived kernel, tracks 1 to 16 the track's program; null otherwise. */
    ModuleInstance* GetInstanceRecord (int track, int instance) noexcept override;
    ModuleSlot* GetInstanceModule (int track, int instance) noexcept;

    /** Read from the voice table the kernel registered in its globals. */
    int GetVoiceState (int voice) const noexcept override;
    void GetVoiceNoteFields (int voice, int& note, int& velocity) const noexcept override;

protected:
    struct TrackSlot
    {
        int32_t state = trackIdle;
        int32_t countdown = 0;
        uint8_t loaded = 0;
        uint8_t enabled = 0;
        uint8_t unloadRequested = 0;
        int32_t noteHold = 0;
        uint8_t holdReleasePending = 0;
        NoteRing heldNotes;
        uint8_t routingBits = 0;
        /** Set by a hold until the hold's unload has run; a release meanwhile is deferred. */
        uint8_t awaitingUnload = 0;
        uint8_t releaseDeferred = 0;
        PortBuffer* sends[sendsPerTrack] {};
        alignas (16) float outputArea[outputAreaFloats] {};
        uint8_t scratch[scratchBytes] {};
    };

    /** Called by BindTrackPrograms: the program of track slot 0..15. */
    void SetTrackProgram (int trackSlot, Program* program) noexcept;
    /** The voices and their slot list, bound by the plug-in kernel at construction. */
    void BindVoices (Voice* voices, VoiceSlotList* slotList) noexcept;
    /** Refills the free resource record from the pools. */
    void FillFreeResources() noexcept;
    void RaiseFatal (FatalErrorCodes codes) noexcept { fatalError.Raise (codes); }

    TrackSlot& GetSlot (int trackSlot) noexcept { return slots[trackSlot]; }
    PortBuffer** GetTrackSends (int trackSlot) noexcept { return slots[trackSlot].sends; }

    KernelGlobals* const globals;
    ModulePortTable* const portTable;
    Voice* voices = nullptr;
    VoiceSlotList* voiceSlotList = nullptr;

private:
    friend class KernelRecordWriter;
    friend class KernelTrackLifecycle;

    class ParserSink final : public KernelCommandParser::Sink
    {
    public:
        explicit ParserSink (KernelBase& owner) noexcept : kernel (owner) {}
        bool InterceptNote (int b1, int b2, int b3, int opcode) override { return kernel.InterceptNote (b1, b2, b3, opcode); }
        bool NoteToTracks (int status, int channel, int note, int velocity) override { return kernel.NoteToTracks (status, channel, note, velocity); }
        void SetVoiceCost (int channel, uint32_t first, uint32_t second) override;

    private:
        KernelBase& kernel;
    };

    int Execute (KernelEventStream& stream) noexcept;
    int ExecuteFrom (KernelEventStream& stream) noexcept;
    int Dispatch (uint32_t word) noexcept;
    int TakeWords (uint32_t* out, int count) noexcept;
    bool WriteEvent (uint32_t word) noexcept;

    int ExecuteSetParameter (uint32_t word) noexcept;
    int ExecuteConnectionValue (uint32_t word, int which) noexcept;
    int ExecuteConnectionInsert (uint32_t word) noexcept;
    int ExecuteConnectionRemove (uint32_t word) noexcept;
    void ExecuteControllers (uint32_t word) noexcept;
    int ExecuteVoiceEvent (uint32_t word, int opcode) noexcept;
    int ExecuteGlobalTableEntry (uint32_t word) noexcept;
    int ExecuteGlobalFloat (uint32_t word) noexcept;
    void ExecuteKillVoice (uint32_t word, bool markRelease) noexcept;
    int ExecuteVoiceCost (uint32_t word) noexcept;
    void ExecuteNoteHold (uint32_t word) noexcept;
    int ExecuteExtended (uint32_t word) noexcept;


    const int kernelId;
    EngineFatalError fatalError;
    KernelEventStream eventStream;
    /** The note lists' voice events: executed before the render, while
        everything else in the event stream waits until after it. */
    KernelEventStream voiceEvents;
    KernelEventStream* executing = &eventStream;
    ParserSink parserSink { *this };
    KernelRecordWriter recordWriter { *this };
    KernelTrackLifecycle trackLifecycle { *this };
    KernelCommandParser audioParser { eventStream, parserSink };
    KernelCommandParser guiParser { eventStream, parserSink };

    TrackSlot slots[trackCount];
    Program* programs[trackCount] {};
    uint32_t voiceCosts[trackCount][2] {};
    FreeResources freeResources;
    VoiceAllocator allocator;

    /** The kills the event stream had no room for, one per voice (its bit in the mask). */
    uint32_t pendingKills[voiceCount] {};
    uint16_t pendingKillMask = 0;
    void ExecutePendingKills() noexcept;

    uint8_t allTracksHeld = 0;
    uint8_t oneTrackHeld = 0;

    uint8_t clockRunning = 0;
    uint8_t clockTick = 0;
    float tickIntervals[4] { 60.0f, 60.0f, 60.0f, 60.0f };
    float tickIntervalCounting = 0.0f;
    float kernelTempo = 120.0f;
    uint16_t lastPlayableMask = 0;

    int64_t clockAtStart = 0;
    bool started = false;
};

} // namespace NORVELL_VEXEL
