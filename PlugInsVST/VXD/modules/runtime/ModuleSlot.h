#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
struct ModuleConnectionEntry;
struct ModuleInstance;
struct PortBuffer;

/** A module instance in engine memory: the payload of a module-state object.
    Each kind's state is a struct that begins with this part and (by default)
    continues with its output-port table, one PortBuffer pointer per port. */
struct ModuleSlot
{
    // Slot word.
    static constexpr uint32_t modeByteMask = 0xff;
    static constexpr int voiceShift = 10;
    static constexpr uint32_t voiceMask = 0x3f;
    static constexpr int kindShift = 16;
    static constexpr uint32_t kindMask = 0x7f;
    static constexpr uint32_t attachedBit = 1u << 23;
    static constexpr uint32_t gateAnyBit = 1u << 24;
    static constexpr uint32_t gateAllBit = 1u << 25;
    // Flags word.
    static constexpr uint32_t keepStateFlag = 1;

    /** Port kinds whose unconnected outputs are null rather than the silent control buffer. */
    static constexpr int audioPortKind = 1;
    static constexpr int syncPortKind = 5;

    /** Kinds whose GetOutput answers with port 0 whatever the port asked (Lfo, CVModulator). */
    static constexpr int lfoKind = 8;
    static constexpr int cvModulatorKind = 73;
    /** Source of the voice's pressure: port 1 of the program's ProgInputs. */
    static constexpr int progInputsInstance = 48;
    static constexpr int pressurePort = 1;

    /** Gate edges reported by DetectGate. */
    static constexpr int noGateEdge = 0;
    static constexpr int risingGateEdge = 1;
    static constexpr int fallingGateEdge = 2;

    KernelGlobals* globals = nullptr;
    ModuleInstance* record = nullptr;
    uint32_t slotWord = 0;
    uint32_t flags = 0;
    /** The kind's output-port table (null for kinds without one) and its size. */
    PortBuffer** outputTable = nullptr;
    uint8_t outputCount = 0;

    /** Slot word := kind << 16, flags := 0, and every output port := null (Audio
        and Sync ports) or the silent control buffer. The port table's place and
        size come from the kind's registration and the catalogue in `tables`. */
    void Init (int kind, const KernelGlobals* tables) noexcept;

    /** First step of every kind's Init: stores globals and record, writes voice and
        kind into the slot word, resets the base of existing output buffers when
        the keep-state flag is set, and marks the instance attached. */
    void Attach (ModuleInstance* parameterRecord, int voice, int kind, KernelGlobals* kernelGlobals) noexcept;

    int GetKind() const noexcept { return (int) ((slotWord >> kindShift) & kindMask); }
    int GetVoice() const noexcept { return (int) ((slotWord >> voiceShift) & voiceMask); }
    bool IsAttached() const noexcept { return (slotWord & attachedBit) != 0; }
    int GetModeByte() const noexcept { return (int) (slotWord & modeByteMask); }
    void SetModeByte (int mode) noexcept { slotWord = (slotWord & ~modeByteMask) | ((uint32_t) mode & modeByteMask); }
    void SetVoice (int voice) noexcept;

    // Inline: the voices ask them of every module every block.
    /** False for a port the kind does not have. */
    bool SetOutput (int port, PortBuffer* buffer) noexcept
    {
        if (outputTable == nullptr || port < 0 || port >= outputCount)
            return false;
        outputTable[port] = buffer;
        return true;
    }
    /** The buffer of a port; null for ports the kind does not have. */
    PortBuffer* GetOutput (int port) const noexcept
    {
        if (outputTable == nullptr || outputCount == 0)
            return nullptr;
        const int kind = GetKind();
        if (kind == lfoKind || kind == cvModulatorKind)
            return outputTable[0];
        if (port < 0 || port >= outputCount)
            return nullptr;
        return outputTable[port];
    }
    PortBuffer** GetOutputTable() const noexcept { return outputTable; }

    /** Sums the modulation inputs of one block into four values per input (one per
        8 frames). `entries` and `sources` hold the connections that end here, input
        by input; `counts` the number of connections per input (null: none at all).
        Returns the number of connections read. */
    int SumModulationInputs (const ModuleConnectionEntry* entries, PortBuffer* const* sources,
                             const uint8_t* counts, int inputCount, float (*accumulators)[4]) const noexcept;

    /** 1 rising edge, 2 falling edge or 0, from the first values of the gate
        sources (high when > 0). A null source is the fatal error (22, 14). */
    int DetectGate (PortBuffer* const* sources, int count) noexcept;
};

} // namespace NORVELL_VEXEL
