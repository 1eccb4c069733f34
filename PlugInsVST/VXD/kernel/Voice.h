#pragma once

#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/runtime/VoiceStates.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class VoiceBatch;
class KernelGlobals;
class ModuleStatePools;
class Program;
struct ModuleSlot;
struct PortBuffer;

/** One of the kernel's 16 voices: it runs its own copy of the voice-level
    modules of the program it plays. Its state word packs index, note,
    velocity, track, an unassigned bit and the voice state:

    1 unused / starting, 2 stopped (modules returned), 3 started (gate not yet
    on), 4 finished, 5 gate on, 6 sounding, 7 gate off, 8 fast release
    requested, 9 fast release running, 10 releasing.

    Start takes (or, with reuse, keeps) the modules and binds their
    connections; Gate switches the gate; Process renders one block into the
    track's output pairs and moves the state on; Stop returns everything. */
class Voice : public VoiceStates
{
public:
    static constexpr int moduleCount = 20;
    static constexpr int connectionSourceCount = 80;
    static constexpr int noTrack = 31;

    // Gate modes written into the mode byte of the Vca and Lfo modules.
    static constexpr int gateModeNone = 0;
    static constexpr int gateModeOn = 1;
    static constexpr int gateModeOff = 2;

    static constexpr int keyboardInstance = 0;
    static constexpr int firstVcaInstance = 20;
    static constexpr int lastGatedInstance = 23;  // the two Vcas and the two Lfos

    /** Clears the record: index, no track, state 1 and unassigned, block counter 0. */
    void Init (int index, KernelGlobals* globals, ModuleStatePools* pools) noexcept;

    /** Starts the voice on a note of a program. Without reuse its modules are
        taken from the pools and bound; with reuse the kept ones are reset. The
        modules are initialised; the voice ends in state 3. 0, -1 (no module
        state) or -2 (no port buffer); on failure the voice is stopped. */
    int Start (Program& program, int note, int velocity, int track, bool triggerMode, bool reuse) noexcept;
    /** Keeps the modules and initialises them again for a new note (state unchanged).
        An empty module slot is the fatal error (16, 11). */
    void Restart (int note, int velocity, int track, bool triggerMode) noexcept;
    /** Returns the voice's modules (running their release hooks when the flag
        is 1) and its references to program buffers: no track, note cleared,
        state 2 and unassigned. */
    void Stop (int releaseFlag) noexcept;
    /** 1.0: gate on (state 5, unless a fast release is requested); 0.0: gate
        off (state 7); the Keyboard's gate outputs and the mode byte of the Vcas
        and Lfos follow. */
    void Gate (int note, float value) noexcept;
    /** The first value of the Keyboard's gate output (0 without a Keyboard). */
    float GetGateLevel() const noexcept;

    /** One block of the voice's modules into the track's output pairs
        (`pairs[0..1]` pair 0, `pairs[2..3]` pair 1). 0, or -1 when a module
        raised the error flag. Voices in state 1 or 3 and skipped voices do nothing. */
    int Process (PortBuffer* const* pairs) noexcept;

    /** Where the voice's block stands while a batch runs it side by side with
        other voices (VoiceBatch): Process in steps. */
    struct BlockCursor
    {
        int stage = 0;
        int pass = 1;
        int position = 0;
        bool envelopeRunning = false;
    };
    enum class BlockStep { waiting, done, failed };
    /** The start of Process: false when the voice renders nothing this block. */
    bool BeginBlock (BlockCursor& cursor) noexcept;
    /** Runs the voice's modules on from the cursor: waiting when a stereo
        filter's ladders wait in the batch, failed when a module raised the
        error flag, done (with the state moved on) after the amplifiers, whose
        mixing the batch does. */
    BlockStep ContinueBlock (BlockCursor& cursor, PortBuffer* const* pairs, VoiceBatch& batch) noexcept;

    /** The Keyboard gets the note (and the velocity). */
    void SetKeyboardNote (int note, int velocity, bool withVelocity) noexcept;

    // Connection edits while the voice plays (the program's graph was rebuilt).
    /** Moves the module table after a rebuild; modules whose place is gone are released. */
    void RemapModules (const ConnectionManager::RemapTable& remap, int oldVoiceCount, int newVoiceCount) noexcept;
    /** Opens (null) or closes slot `index` of the connection-source table. */
    void InsertSourceSlot (int index) noexcept;
    void RemoveSourceSlot (int index) noexcept;

    int GetIndex() const noexcept { return (int) (stateWord & 0x1f); }
    int GetNote() const noexcept { return (int) ((stateWord >> 5) & 0x7f); }
    int GetVelocity() const noexcept { return (int) ((stateWord >> 12) & 0x7f); }
    int GetTrack() const noexcept { return (int) ((stateWord >> 19) & 0x1f); }
    int GetState() const noexcept { return (int) ((stateWord >> 25) & 0x1f); }
    bool IsUnassigned() const noexcept { return (stateWord & unassignedBit) != 0; }
    bool IsSkipped() const noexcept { return (stateWord & skipBit) != 0; }
    void SetSkipped (bool skip) noexcept { stateWord = skip ? (stateWord | skipBit) : (stateWord & ~skipBit); }
    void SetState (int state) noexcept { stateWord = (stateWord & ~(0x1fu << 25)) | (((uint32_t) state & 0x1f) << 25); }
    void SetNote (int note) noexcept { stateWord = (stateWord & ~(0x7fu << 5)) | (((uint32_t) note & 0x7f) << 5); }
    void SetVelocity (int velocity) noexcept { stateWord = (stateWord & ~(0x7fu << 12)) | (((uint32_t) velocity & 0x7f) << 12); }
    void SetTrack (int track) noexcept;
    bool IsTriggerMode() const noexcept { return (waitingNote & triggerModeBit) != 0; }
    /** The note and velocity that wait for the end of a fast release (-1 when none). */
    int GetWaitingNote() const noexcept { return (waitingNote & waitingBit) != 0 ? (int) (waitingNote & 0x7f) : -1; }
    int GetWaitingVelocity() const noexcept { return (int) ((waitingNote >> 8) & 0x7f); }
    /** Also names the track the waiting note is for when it is not the
        voice's own (a voice taken from another track fades out first). */
    void SetWaitingNote (int note, int velocity, int track = -1) noexcept;
    /** The track of the waiting note when another than the voice's, else -1. */
    int GetWaitingTrack() const noexcept { return (int) ((waitingNote >> waitingTrackShift) & 0x1f) - 1; }
    void ClearWaitingNote() noexcept { waitingNote &= triggerModeBit; }
    Program* GetProgram() const noexcept { return program; }
    /** Tells one note of the voice from the next (1 to 255 in turn): a stop
        asked for the note sounding then must end no later note of the voice. */
    int GetNoteSerial() const noexcept { return noteSerial; }
    /** The kernel's event word (kill opcode, kernel id, voice) that stops the
        note the voice plays now, and only that note. */
    uint32_t StopEventWord (int opcode, int kernelId) const noexcept
    {
        return (uint32_t) (opcode & 0xff) | ((uint32_t) (kernelId & 0xff) << 8) | ((uint32_t) GetIndex() << 16) | ((uint32_t) noteSerial << 24);
    }
    uint32_t GetBlockCounter() const noexcept { return blockCounter; }
    /** True while the voice holds modules or buffers of a program. */
    bool HoldsModules() const noexcept;
    ModuleSlot* GetModule (int position) const noexcept { return position >= 0 && position < moduleCount ? modules[position] : nullptr; }
    ModuleSlot** GetModules() noexcept { return modules; }
    PortBuffer** GetConnectionSources() noexcept { return connectionSources; }

private:
    static constexpr uint32_t unassignedBit = 1u << 24;
    static constexpr uint32_t skipBit = 1u << 31;
    static constexpr uint32_t triggerModeBit = 1u << 16;
    static constexpr uint32_t waitingBit = 1u << 17;
    static constexpr int waitingTrackShift = 20; // the track + 1, 0 for the voice's own

    void InitModules (bool reused) noexcept;
    void NextNoteSerial() noexcept { noteSerial = (uint8_t) (noteSerial % 255 + 1); }
    void DropProgramReferences() noexcept;
    /** The module of an instance of the program's voice level, or null. */
    ModuleSlot* ModuleOf (int instance) const noexcept;
    bool CheckErrorFlag() noexcept;

    KernelGlobals* globals = nullptr;
    ModuleStatePools* pools = nullptr;
    uint32_t stateWord = 0;
    uint32_t waitingNote = 0;
    Program* program = nullptr;
    ModuleSlot* modules[moduleCount] {};
    PortBuffer* connectionSources[connectionSourceCount] {};
    uint32_t blockCounter = 0;
    uint8_t noteSerial = 1;
};

} // namespace NORVELL_VEXEL
