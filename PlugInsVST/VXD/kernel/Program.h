#pragma once

#include "NoteList.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
class ModuleStatePools;
class Voice;
struct ModuleInstance;
struct ModuleSlot;
struct PortBuffer;

/** The program of one drum track: its module graph, its insert effects and its
    note bookkeeping. This kernel core gives the program's life cycle (init, set
    up, unload, fade request), its flag word, the note entry points and the
    controller setters; the graph, the program image and the voice starts come
    with the voice engine and override the hooks marked so. */
class Program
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

    static constexpr int programHeaderInstance = 47;
    static constexpr int connectionIndexCount = 80;
    static constexpr int outputAreaFloats = 80;
    static constexpr int sendCount = 4;

    explicit Program (KernelGlobals* globals = nullptr) noexcept;
    virtual ~Program() = default;

    Program (const Program&) = delete;
    Program& operator= (const Program&) = delete;

    /** Kernel start: stores track, voices, globals and pools, resets the note
        list, note range 0 to 127, polyphony 32, no monophonic voice word. */
    void Init (int track, Voice* voices, int voiceCount, KernelGlobals* globals, ModuleStatePools* pools) noexcept;

    /** (Re)builds the program on its track: clears fade and controllers, levels
        1.0, initialises the effects and marks the program running. A negative
        result is a failed build. */
    virtual int SetUp() noexcept;
    /** Takes a running program down: resets effects and note list, marks it idle. */
    virtual void Unload (int releaseFlag) noexcept;

    void RequestFadeOut() noexcept { flagWord |= fadeOutBit; }

    // Hooks of the program kinds.
    virtual void OnInit() noexcept {}
    virtual void InitEffects() noexcept {}
    virtual void ResetEffects() noexcept {}
    virtual int OnNote (int note, int velocity, bool on) noexcept { return 0; }
    /** One block of the program (phase 1: the audio path) into its output area,
        with the track's four send references. */
    virtual void Process (int phase, float* outputArea, PortBuffer* const* sends) noexcept {}
    virtual void SetKeyTrigger (int on) noexcept {}
    /** The module state of an instance of the program, or null. */
    virtual ModuleSlot* GetModule (int instance) noexcept { return nullptr; }
    /** The engine record (header and DSP block) of an instance, or null. */
    virtual ModuleInstance* GetInstanceRecord (int instance) noexcept { return nullptr; }
    /** The two routing bits of the program's connection state (one send pair each). */
    virtual int GetRoutingBits() const noexcept { return routingBits; }

    // Hooks of the voice engine and the connection table.
    virtual void StartVoices (int note, int velocity, uint32_t voiceWord, bool takenOver) noexcept {}
    virtual void NoteOff (int note, uint32_t voiceWord) noexcept {}
    /** Bytes of the program's connection list (the Connections record); the first chunk starts the list, the last rebuilds the graph. */
    virtual void LoadConnectionChunk (const uint8_t* bytes, int byteCount, bool first, bool last) noexcept {}
    /** which: 0 amount, 1 second value, 2 mode bits of connection `index` (0..79). */
    virtual bool SetConnectionValue (int which, int index, int value) noexcept { return false; }
    virtual bool InsertConnectionLive (int index, const uint16_t values[8]) noexcept { return false; }
    virtual bool RemoveConnectionLive (int index) noexcept { return false; }

    /** A note for the program (range checked), then OnNote. */
    void Note (int note, int velocity, bool on) noexcept;
    /** A note word (status nibble in bits 12-15, note 16-23, velocity 24-31). */
    void NoteEvent (uint32_t word) noexcept;

    /** Target pressure of every voice that plays the note. */
    void SetVoicePressure (int note, float value) noexcept;
    void SetController1Coarse (int value) noexcept;
    void SetController1Fine (int value) noexcept;
    void SetController2Coarse (int value) noexcept;
    void SetController2Fine (int value) noexcept;
    void SetInputLevel1 (float value) noexcept { inputLevels[0] = value; }
    void SetInputLevel2 (float value) noexcept { inputLevels[1] = value; }
    float GetInputLevel (int which) const noexcept { return which == 0 || which == 1 ? inputLevels[which] : 0.0f; }
    float GetControllerValue (int which) const noexcept { return which == 0 || which == 1 ? controllerValues[which] : 0.0f; }

    /** Copies the track into the note list again (after a reset of the list). */
    void UpdateNoteListTrack() noexcept { noteList.Reset (GetTrack()); }

    uint32_t GetFlagWord() const noexcept { return flagWord; }
    void SetFlagWord (uint32_t word) noexcept { flagWord = word; }
    int GetTrack() const noexcept { return (int) (flagWord & trackMask); }
    int GetChannel() const noexcept { return (int) ((flagWord >> channelShift) & channelMask); }
    void SetChannel (int channel) noexcept;
    bool IsIdle() const noexcept { return (flagWord & idleBit) != 0; }
    bool IsRunning() const noexcept { return (flagWord & runningBit) != 0; }
    bool IsFadeOutRequested() const noexcept { return (flagWord & fadeOutBit) != 0; }

    /** The program header's packed mode word: voice mode in bits 0-2, voices per
        note in bits 16-18 (0 while the program has no header record). */
    uint32_t GetModeWord() noexcept;
    int GetLowNote() const noexcept { return lowNote; }
    int GetHighNote() const noexcept { return highNote; }
    void SetNoteRange (int low, int high) noexcept { lowNote = low; highNote = high; }

    NoteList& GetNoteList() noexcept { return noteList; }
    int32_t GetCurrentVoiceWord() const noexcept { return currentVoiceWord; }
    float GetFadeGain() const noexcept { return fadeGain; }

protected:
    KernelGlobals* globals = nullptr;
    ModuleStatePools* pools = nullptr;
    Voice* voices = nullptr;
    int voiceCount = 0;
    int routingBits = 0;

private:
    void UpdateController (int pair) noexcept;

    uint32_t flagWord;
    uint8_t globalEffectsMode = 0;
    int lowNote = 0;
    int highNote = 127;
    int polyphony = 32;
    NoteList noteList;
    int32_t currentVoiceWord = -1;
    uint8_t controllerCoarse[2] {};
    uint8_t controllerFine[2] {};
    float controllerValues[2] {};
    float inputLevels[2] {};
    float level = 1.0f;
    float fadeGain = 1.0f;
};

} // namespace NORVELL_VEXEL
