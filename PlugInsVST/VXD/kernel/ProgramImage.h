#pragma once

#include "VXD/modules/runtime/ModuleInstance.h"

#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
struct ConnectionEntry;

/** The engine-side image of one track program: a table with one record per
    module instance 0 to 1152 (instances 1153 to 1175 are the project's and
    have none), each record an instance header and the DSP value block of its
    kind at a fixed place.

    The stored form of the image is 93,704 bytes: a table of 1,176 32-bit
    entries, then the records (24-byte header and DSP block each) at fixed
    offsets. In memory the headers are the kernel's own structs and the DSP
    blocks keep their stored sizes, so a record chunk built for the stored
    form lands at the same DSP offsets. */
class ProgramImage
{
public:
    static constexpr int tableEntries = 1176;
    static constexpr int recordCount = 1153;
    static constexpr size_t storedBytes = 93704;
    static constexpr size_t storedTableBytes = tableEntries * 4;

    static constexpr int programHeaderInstance = 47;
    static constexpr int connectionsInstance = 51;
    static constexpr int firstSampleInstance = 56;
    static constexpr int sampleCount = 1024;
    static constexpr int firstZoneInstance = 1080;
    static constexpr int zoneCount = 64;
    static constexpr int firstGroupInstance = 1144;
    static constexpr int groupCount = 8;
    static constexpr int instrumentInstance = 1152;

    /** The connection entries start 28 bytes into the Connections record (4 bytes into its DSP block). */
    static constexpr size_t connectionEntriesRecordOffset = 28;
    static constexpr int maxConnections = 80;

    /** Zero-fills every record and points the table at them; headers carry no globals yet. */
    ProgramImage() noexcept;
    ProgramImage (const ProgramImage&) = delete;
    ProgramImage& operator= (const ProgramImage&) = delete;

    /** The record of an instance 0 to 1152; null for any other value. */
    ModuleInstance* GetRecord (int instance) noexcept;
    const ModuleInstance* GetRecord (int instance) const noexcept;

    /** The program's connection entries inside the Connections record (room for 80). */
    ConnectionEntry* GetConnectionEntries() noexcept;

    /** Stored size in bytes (header included) of the record of an instance; 0 outside 0..1152. */
    static int GetRecordBytes (int instance) noexcept;
    /** Offset of an instance's record in the stored image; 0 outside 0..1152. */
    static size_t GetStoredOffset (int instance) noexcept;

    /** Initialises the header of every record for the track row (1 to 16). */
    void InitHeaders (int trackRow, KernelGlobals* globals) noexcept;

private:
    static constexpr size_t dspBytes = storedBytes - storedTableBytes - (size_t) recordCount * ModuleInstance::wireHeaderBytes;

    ModuleInstance* table[tableEntries] {};
    ModuleInstance headers[recordCount];
    alignas (16) uint8_t dsp[dspBytes] {};
};

} // namespace NORVELL_VEXEL
