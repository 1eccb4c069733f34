#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
class ModuleStatePools;
class Program;
struct ModuleSlot;
struct PortBuffer;

/** One of the kernel's 16 voices: it plays the voice-level modules of the
    program it was started for. This kernel core keeps the record, its state
    word and its stop; starting, gating and processing come with the voice
    engine. */
class Voice
{
public:
    static constexpr int moduleCount = 20;
    static constexpr int connectionSourceCount = 80;
    static constexpr int noTrack = 31;

    // Voice states.
    static constexpr int stateUnused = 1;
    static constexpr int stateStopped = 2;
    static constexpr int stateStarted = 3;
    static constexpr int stateFinished = 4;
    static constexpr int stateGateOn = 5;
    static constexpr int stateSounding = 6;
    static constexpr int stateGateOff = 7;
    static constexpr int stateFastReleaseRequested = 8;
    static constexpr int stateFastRelease = 9;
    static constexpr int stateReleasing = 10;

    /** Clears the record: index, no track, state 1 and unassigned, block counter 0. */
    void Init (int index, KernelGlobals* globals, ModuleStatePools* pools) noexcept;

    /** Returns the voice's modules (running their release hooks when the flag is
        1), no track, note cleared, state 2 and unassigned. */
    void Stop (int releaseFlag) noexcept;

    /** One block of the voice's modules into the track's two send entries. */
    void Process (PortBuffer* const* sends) noexcept;

    int GetIndex() const noexcept { return (int) (stateWord & 0x1f); }
    int GetNote() const noexcept { return (int) ((stateWord >> 5) & 0x7f); }
    int GetVelocity() const noexcept { return (int) ((stateWord >> 12) & 0x7f); }
    int GetTrack() const noexcept { return (int) ((stateWord >> 19) & 0x1f); }
    int GetState() const noexcept { return (int) ((stateWord >> 25) & 0x1f); }
    bool IsUnassigned() const noexcept { return (stateWord & (1u << 24)) != 0; }
    void SetState (int state) noexcept { stateWord = (stateWord & ~(0x1fu << 25)) | (((uint32_t) state & 0x1f) << 25); }
    void SetNote (int note) noexcept { stateWord = (stateWord & ~(0x7fu << 5)) | (((uint32_t) note & 0x7f) << 5); }
    void SetTrack (int track) noexcept;
    Program* GetProgram() const noexcept { return program; }
    uint32_t GetBlockCounter() const noexcept { return blockCounter; }

private:
    KernelGlobals* globals = nullptr;
    ModuleStatePools* pools = nullptr;
    uint32_t stateWord = 0;
    uint32_t waitingNote = 0;
    Program* program = nullptr;
    ModuleSlot* modules[moduleCount] {};
    PortBuffer* connectionSources[connectionSourceCount] {};
    uint32_t blockCounter = 0;
};

} // namespace NORVELL_VEXEL
