#pragma once

#include "VXD/parameters/PadNote.h"
#include "VXD/modules/handlers/ParameterWord.h"
#include "VXD/modules/connections/ConnectionEntry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace NORVELL_VEXEL
{
class AudioKernelProxy;
class ConnectionManager;

/** One drum track's program as the editing side sends it to the kernel: the
    stored records of its module instances and its connection list. The kernel
    receives each record in its engine form (the 24-byte instance header, with
    the record format version in byte 11, then the values the kind's LOAD
    handler derives from the stored record) and the connection list as the
    Connections record, all as record chunks of queue B.

    The program header (instance 47) is always part of it, with the track's
    note range set to the note of its pad (60 + track - 1): the kernel routes a
    pad's note to every track whose range holds it. */
class TrackProgramBuilder
{
public:
    static constexpr int firstPadNote = PadNote::first;
    static constexpr int programHeaderInstance = 47;
    /** The program header's columns of the track's note range. */
    static constexpr int lowNoteColumn = 25;
    static constexpr int highNoteColumn = 26;
    static constexpr int connectionsInstance = 51;
    static constexpr int lastProgramInstance = 55;
    /** The sample-instrument records (Sample 56 on, SampleZone 1080 on,
        SampleZoneGroup 1144 on, SampleInstrument 1152). A record chunk names
        its instance by one byte, so the builder holds those numbered 0 to 255
        within their kind. */
    static constexpr int firstSampleRecordInstance = 56;
    static constexpr int lastSampleRecordInstance = 1152;
    static constexpr int maxChunkNumber = 255;
    /** Bytes in front of the entries of the Connections record's engine form. */
    static constexpr int connectionHeadBytes = 28;
    static constexpr int fullAmount = ParameterWord::fullScale;
    /** Connection modes: the source's base value is added, left out, or the source is inverted. */
    static constexpr int withBase = 0;
    static constexpr int withoutBase = 1;
    static constexpr int inverted = 2;

    /** A program for track 1 to 16 (other values are taken as 1). */
    explicit TrackProgramBuilder (int track);
    ~TrackProgramBuilder();
    TrackProgramBuilder (TrackProgramBuilder&&) noexcept;
    TrackProgramBuilder& operator= (TrackProgramBuilder&&) noexcept;

    int GetTrack() const noexcept { return track; }

    /** The stored record of a module instance 0 to 55 or of a sample-instrument
        instance (see above), made present from its kind's default record when
        it is not part of the program yet. Null for instances without a record
        of their own (the Connections record and instances whose kind has no
        default). */
    std::vector<int16_t>* Record (int instance);
    /** Writes `count` bytes at `offset` into the payload of a sample-instrument
        record (after its long header); false when it has none or they do not fit. */
    bool SetPayload (int instance, int offset, const void* bytes, int count);
    /** Sets word `column` of an instance's record (see Record); false when there is none. */
    bool SetColumn (int instance, int column, int value);
    /** Takes a stored record whole (the instance follows from its header); false for one that names no program instance. */
    bool SetRecord (std::span<const int16_t> storedRecord);
    bool HasRecord (int instance) const { return records.count (instance) != 0; }
    /** The record of an instance when the program has one (no default is made); else null. */
    std::vector<int16_t>* FindRecord (int instance);
    /** Takes the instance out of the program with its connections; false when it had no record. */
    bool RemoveRecord (int instance);
    /** Every record of the program by instance. */
    const std::map<int, std::vector<int16_t>>& GetRecords() const noexcept { return records; }
    ConnectionManager& GetConnectionManager() noexcept { return *connections; }
    const ConnectionManager& GetConnectionManager() const noexcept { return *connections; }

    /** Output `sourcePort` of `source` into input `destinationPort` of
        `destination`; false when the table is full or an end does not exist. */
    bool Connect (int source, int sourcePort, int destination, int destinationPort, int amount = fullAmount,
                  int mode = withBase);
    int GetConnectionCount() const noexcept;
    const ConnectionEntry* GetConnections() const noexcept;
    /** Takes a connection as a table holds it; false when the table is full or its ends do not exist. */
    bool AddConnectionEntry (const ConnectionEntry& entry);

    /** The engine form of a stored record as 16-bit words; empty when its kind has
        no LOAD handler or refuses the record. `dspBytes` limits the value block
        (0: as many as the kind's handlers fill). */
    static std::vector<int16_t> MakeEngineImage (std::span<const int16_t> storedRecord, float sampleRate, int dspBytes = 0);
    /** The engine form of the Connections record: its head, then the entries. */
    std::vector<int16_t> MakeConnectionImage() const;
    static std::vector<int16_t> MakeConnectionImage (const ConnectionManager& table);

    /** Every record (in instance order), then the connection list, as record
        chunks through queue B. The track must be held and its old program
        unloaded (event 90) before, and released after (see TrackProgramTransfer).
        False when a record had no engine form. */
    bool Send (AudioKernelProxy& proxy, float sampleRate) const;

private:
    static bool HoldsRecordOf (int instance) noexcept;

    int track = 1;
    std::map<int, std::vector<int16_t>> records;
    std::unique_ptr<ConnectionManager> connections;
};

} // namespace NORVELL_VEXEL
