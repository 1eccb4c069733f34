#pragma once

#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;

/** The header of one module instance's engine record, followed (through
    dspValues) by its DSP value block: the values that the kind's SET and LOAD
    handlers derive from its record and that its functions read.

    On the wire (record chunks, word lists) the header is 24 bytes, 6 words, and
    the DSP block begins at word 6. In memory the header is this kernel-owned
    struct: the wire header's bytes are never copied over it, so a record from
    outside cannot reach the pointers. */
struct ModuleInstance
{
    /** Bytes and words of the header in the wire image of an engine record. */
    static constexpr int wireHeaderBytes = 24;
    static constexpr int wireHeaderWords = wireHeaderBytes / 4;

    uint32_t reserved = 0;
    KernelGlobals* globals = nullptr;
    /** Connections that end at / start at this instance. */
    uint8_t connectionsIn = 0;
    uint8_t connectionsOut = 0;
    uint8_t kind = 0;
    uint8_t clearedByte = 0;
    uint16_t number = 0;
    /** Processing phase (0 after initialisation), level, track row (1 to 16, 0 global). */
    uint8_t phase = 0;
    uint8_t level = 0;
    uint8_t trackRow = 0;
    uint16_t instanceIndex = 0;
    /** The DSP value block and its size in bytes (set by whoever lays out the storage). */
    uint8_t* dspValues = nullptr;
    uint32_t dspCapacity = 0;

    /** Stores the globals, clears the counters and flag bytes, stores track row and
        instance index and takes kind, level and number from the instance list.
        The DSP block is left as it is. */
    void Init (int trackRow, int instance, KernelGlobals* globals) noexcept;

    /** The DSP block as bytes; null unless `offset + size` lies within it. */
    uint8_t* GetDspBytes (size_t offset, size_t size) noexcept;

    /** Engine record word `wordIndex` counted from the start of the wire header
        (the first DSP word is 6); null for header words and words past the block. */
    uint32_t* GetRecordWord (int wordIndex) noexcept;
};

/** A module instance header with its DSP block inline. */
template <size_t DspBytes>
struct ModuleInstanceStorage
{
    ModuleInstance header;
    alignas (16) uint8_t dsp[DspBytes] {};

    ModuleInstanceStorage() noexcept
    {
        header.dspValues = dsp;
        header.dspCapacity = (uint32_t) DspBytes;
    }
    ModuleInstanceStorage (const ModuleInstanceStorage&) = delete;
    ModuleInstanceStorage& operator= (const ModuleInstanceStorage&) = delete;
};

} // namespace NORVELL_VEXEL
