#pragma once

#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "NoteList.h"
#include "ProgramImage.h"
#include "ProgramLiveConnections.h"
#include "ProgramNoteModes.h"
#include "ResourceRecord.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/connections/ModuleManager.h"
#include "VXD/modules/runtime/ProgramRecordSource.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
class ModuleStatePools;
class Voice;
struct ModuleInstance;
struct ProgramAreas;
struct ModuleSlot;
struct PortBuffer;

/** The program of one drum track: its module graph (the connection table, the
    program-level modules and their buffers), its engine image of records, its
    note bookkeeping by voice mode and the operations through which the kernel
    starts, gates and renders its voices.

    Life: Init once at kernel start; SetUp when the track's program is
    (re)built, Unload when it is replaced; notes arrive through Note and
    NoteEvent; the kernel turns the note list into voices and calls
    StartVoices and NoteOff; Process renders the program once per block.
    Everything runs on the audio thread and allocates nothing. */
class Program : public ProgramRecordSource
{
public:
    // Flag word (word 3 of the program header).
    static constexpr uint32_t trackMask = 0x0f;
    static constexpr uint32_t partBitsMask = 0xf0;
    static constexpr int channelShift = 8;
    static constexpr uint32_t channelMask = 0x0f;
    static constexpr uint32_t idleBit = 1u << 12;
    static constexpr uint32_t runningBit = 1u << 13;
    static constexpr uint32_t fadeOutBit = 1u << 14;

    static constexpr int keyTriggInstance = 46;
    static constexpr int programHeaderInstance = ProgramImage::programHeaderInstance;
    static constexpr int progInputsInstance = 48;
    static constexpr int firstInsertInstance = 49;
    static constexpr int connectionsInstance = ProgramImage::connectionsInstance;
    static constexpr int connectionIndexCount = 80;
    static constexpr int maxProgramModules = 16;
    static constexpr int moduleListCapacity = 3;
    static constexpr int outputAreaFloats = 80;
    static constexpr int sendCount = 4;
    static constexpr int inputLevelCount = 4;

    // Voice modes (bits 0-2 of the program header's mode word).
    static constexpr int modePoly = 0;
    static constexpr int modePolyReuse = 1;
    static constexpr int modeMonoLowest = 2;
    static constexpr int modeMonoHighest = 3;
    static constexpr int modeMonoLast = 4;
    static constexpr int modeTrigger = 5;

    /** Fade-out step per frame and the smoothing of the ProgInputs levels. */
    static constexpr float fadeStep = 1.0f / 128.0f;
    static constexpr float inputSmoothing = 0.02f;

    explicit Program (KernelGlobals* globals = nullptr) noexcept;
    virtual ~Program();

    Program (const Program&) = delete;
    Program& operator= (const Program&) = delete;

    /** Kernel start: stores track, voices, globals and pools, initialises the
        image headers, resets the note list, note range 0 to 127, polyphony 32,
        no monophonic voice word, binds the connection table to the track. */
    void Init (int track, Voice* voices, int voiceCount, KernelGlobals* globals, ModuleStatePools* pools) noexcept;

    /** Builds the program on its track with an empty module list. */
    virtual int SetUp() noexcept;
    /** Builds the program: clears fade and controllers, allocates, places, binds
        and initialises the program-level modules, initialises the effects and
        reports what it took (report may be null). A program that is running
        already is not built again (-1). Pool exhaustion is the fatal error
        (5, 8) or (5, 9) and a negative result. */
    int SetUp (ModuleSlot* const* moduleList, ResourceRecord* report) noexcept;
    /** Takes a running program down: effects reset, program-level modules
        returned, connection table cleared, note list reset, idle. The kernel
        stops the program's voices first. */
    virtual void Unload (int releaseFlag) noexcept;

    void RequestFadeOut() noexcept { flagWord |= fadeOutBit; }

    // Hooks of the program kinds.
    virtual void OnInit() noexcept {}
    virtual void InitEffects() noexcept {}
    virtual void ResetEffects() noexcept {}
    /** The program's two output buffers; false when it has none. */
    virtual bool GetOutputBuffers (PortBuffer*& left, PortBuffer*& right) noexcept { return false; }
    virtual bool GetOutputSamples (float*& left, float*& right) noexcept { return false; }
    virtual int OnNote (int note, int velocity, bool on) noexcept { return 0; }
    /** One block of the program: the program-level modules of the phase, the
        fade-out (phase 1) and the ProgInputs smoothing. `inputs` are the
        track's send references (the input pair first). */
    virtual void Process (int phase, float* outputArea, PortBuffer* const* inputs) noexcept;
    /** First value of the KeyTrigg module's output (when it is read) := 1.0 or 0. */
    virtual void SetKeyTrigger (int on) noexcept;
    /** The module state of a program-level instance, or null. */
    virtual ModuleSlot* GetModule (int instance) noexcept;
    /** The engine record (header and DSP block) of an instance 0 to 1152, or null. */
    ModuleInstance* GetInstanceRecord (int instance) noexcept override { return image.GetRecord (instance); }
    /** The two routing bits (one send pair each): the Vcas the graph mixes through. */
    virtual int GetRoutingBits() const noexcept;

    /** Starts or re-triggers the voices of a voice word for a note (the
        allocation gave them, or the kernel re-triggers them). */
    virtual void StartVoices (int note, int velocity, uint32_t voiceWord, bool takenOver) noexcept;
    /** Gates the voices of a voice word off. */
    virtual void NoteOff (int note, uint32_t voiceWord) noexcept;

    /** Bytes of the Connections record's image (chunks of the record as the
        sender builds it); the first chunk starts it, the last attaches the
        connection list, rebuilds the graph and counts the connections. While
        the program runs the list is kept and attached at the next build. */
    virtual void LoadConnectionChunk (const uint8_t* bytes, int byteCount, bool first, bool last) noexcept;
    /** which: 0 amount, 1 second value, 2 mode bits of connection `index`. */
    [[nodiscard]] virtual bool SetConnectionValue (int which, int index, int value) noexcept;
    /** A connection in its stored form of eight 16-bit values, inserted at
        `index` while voices may play. False when refused. */
    [[nodiscard]] virtual bool InsertConnectionLive (int index, const uint16_t values[8]) noexcept;
    [[nodiscard]] bool InsertConnectionLive (int index, const ConnectionEntry& entry) noexcept;
    [[nodiscard]] virtual bool RemoveConnectionLive (int index) noexcept;
    /** Replaces the amount of the connection with that normalised key; its index or -1. */
    int SetConnectionAmountByKey (uint32_t key, int amount) noexcept;

    /** A note for the program: range check, note list bookkeeping, then OnNote. */
    void Note (int note, int velocity, bool on) noexcept;
    /** A note word (status nibble in bits 12-15, note 16-23, velocity 24-31). */
    void NoteEvent (uint32_t word) noexcept;

    /** Target pressure of every voice that plays the note. */
    void SetVoicePressure (int note, float value) noexcept;
    void SetController1Coarse (int value) noexcept;
    void SetController1Fine (int value) noexcept;
    void SetController2Coarse (int value) noexcept;
    void SetController2Fine (int value) noexcept;
    void SetInputLevel1 (float value) noexcept;
    void SetInputLevel2 (float value) noexcept;
    float GetInputLevel (int which) const noexcept { return which == 0 || which == 1 ? inputLevels[which] : 0.0f; }
    float GetControllerValue (int which) const noexcept { return which == 0 || which == 1 ? controllerValues[which] : 0.0f; }
    /** The smoothed ProgInputs level k (0 to 3). */
    float GetSmoothedInputLevel (int k) const noexcept { return k >= 0 && k < inputLevelCount ? inputSmoothed[k] : 0.0f; }

    /** Copies the track into the note list again (after a reset of the list). */
    void UpdateNoteListTrack() noexcept { noteList.SetTrack (GetTrack()); }

    uint32_t GetFlagWord() const noexcept { return flagWord; }
    void SetFlagWord (uint32_t word) noexcept { flagWord = word; }
    int GetTrack() const noexcept { return (int) (flagWord & trackMask); }
    int GetChannel() const noexcept { return (int) ((flagWord >> channelShift) & channelMask); }
    void SetChannel (int channel) noexcept;
    bool IsIdle() const noexcept { return (flagWord & idleBit) != 0; }
    bool IsRunning() const noexcept { return (flagWord & runningBit) != 0; }
    bool IsFadeOutRequested() const noexcept { return (flagWord & fadeOutBit) != 0; }

    /** The program header's packed mode word: voice mode in bits 0-2, legato in
        bit 10, voices per note in bits 16-18 (0 without a header record). */
    uint32_t GetModeWord() noexcept;
    int GetVoiceMode() noexcept { return (int) (GetModeWord() & 7u); }
    bool IsLegato() noexcept { return (GetModeWord() & (1u << 10)) != 0; }
    /** The note range and the polyphony: bytes 0, 1 and 2 of the program header's
        word 11 (0, 127 and 32 after Init; 0 to 127 and 32 without a header). The
        polyphony is at most 32, the note list's size. */
    int GetLowNote() noexcept { return GetHeaderByte (lowNoteByte, 0); }
    int GetHighNote() noexcept { return GetHeaderByte (highNoteByte, 127); }
    void SetNoteRange (int low, int high) noexcept;
    int GetPolyphony() noexcept;
    void SetPolyphony (int voices) noexcept;

    NoteList& GetNoteList() noexcept { return noteList; }
    /** The voice word of the monophonic modes; -1 when none. */
    int32_t GetCurrentVoiceWord() const noexcept { return currentVoiceWord; }
    void SetCurrentVoiceWord (int32_t word) noexcept { currentVoiceWord = word; }
    /** The program no longer accounts for the voice: monophonic modes drop it
        from the current voice word, the others from the note entry holding it. */
    void DropVoice (int voice) noexcept;
    float GetFadeGain() const noexcept { return fadeGain; }

    // The graph, for the voices and the kernel.
    ModuleManager& GetManager() noexcept { return manager; }
    const ModuleManager& GetManager() const noexcept { return manager; }
    ModuleSlot** GetProgramModules() noexcept { return programModules; }
    PortBuffer** GetProgramSources() noexcept { return programSources; }
    /** The connection entries as the modules read them, and the connections per input slot. */
    const ModuleConnectionEntry* GetModuleEntries() const noexcept { return moduleEntries; }
    const uint8_t* GetInputCounts() const noexcept { return inputCounts; }
    /** What one voice of the program takes from the pools. */
    ResourceRecord GetVoiceResources() const noexcept;
    /** What the last build took. */
    const ResourceRecord& GetSetUpReport() const noexcept { return setUpReport; }
    bool RunsOwnEffects() const noexcept { return globalEffectsMode != 0; }
    KernelGlobals* GetGlobals() const noexcept { return globals; }
    ModuleStatePools* GetPools() const noexcept { return pools; }
    ProgramImage& GetImage() noexcept { return image; }
    /** The track's sample-instrument records, for the engine globals. */
    ProgramAreas GetProgramAreas() noexcept;
    /** Both connection counters of the records of instances 0 to 1152 from the table. */
    void CountConnectionsPerInstance() noexcept;

protected:
    /** True for voice v when it plays this program (it holds modules of its graph). */
    bool IsOwnVoice (const Voice& voice) const noexcept;
    /** Recomputes the modules' view of the connection table. */
    void SyncModuleView() noexcept;
    void RaiseFatal (int first, int second) noexcept;
    /** The fade-out of a hold: the fade gain falls by fadeStep before every frame of the pair. */
    void ApplyFade (PortBuffer* left, PortBuffer* right) noexcept;

    KernelGlobals* globals = nullptr;
    ModuleStatePools* pools = nullptr;
    Voice* voices = nullptr;
    int voiceCount = 0;

private:
    static constexpr int rangeWord = 11;
    static constexpr int lowNoteByte = 0;
    static constexpr int highNoteByte = 1;
    static constexpr int polyphonyByte = 2;
    int GetHeaderByte (int byte, int fallback) noexcept;
    void SetHeaderByte (int byte, int value) noexcept;

    void UpdateController (int pair) noexcept;
    void AttachConnectionList() noexcept;
    void SmoothInputs() noexcept;

    friend class ProgramLiveConnections;
    ProgramLiveConnections liveConnections { *this };

    uint32_t flagWord;
    uint8_t globalEffectsMode = 0;
    NoteList noteList;
    ProgramNoteModes noteModes { noteList };
    int32_t currentVoiceWord = -1;
    uint8_t controllerCoarse[2] {};
    uint8_t controllerFine[2] {};
    float controllerValues[2] {};
    float inputLevels[2] {};
    float inputTargets[inputLevelCount] {};
    float inputSmoothed[inputLevelCount] {};
    float level = 1.0f;
    float fadeGain = 1.0f;

    ProgramImage image;
    ModuleManager manager { this };
    ModuleSlot* programModules[maxProgramModules] {};
    ModuleSlot* moduleList[moduleListCapacity] {};
    ModuleSlot* const* moduleListAddress = nullptr;
    PortBuffer* programSources[connectionIndexCount] {};
    ModuleConnectionEntry moduleEntries[connectionIndexCount] {};
    uint8_t inputCounts[ModuleInstanceTable::inputSlotCapacity] {};
    ModuleManager::RemapTable remap {};
    ResourceRecord setUpReport;
    int connectionWriteOffset = 0;
    bool connectionListPending = false;
};

} // namespace NORVELL_VEXEL
