#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
class BlobWriter;

/** The stored form of a track program, "PGM VXD": an 8-byte magic (the text
    and a zero byte), a version byte, then module records one after the other
    (little-endian words), among them the connection list as a Connections
    record and the graph positions as a FloatingCoords record. */
struct ProgramBlob
{
    static constexpr uint8_t magic[8] = { 'P', 'G', 'M', ' ', 'V', 'X', 'D', 0 };
    static constexpr size_t magicBytes = sizeof (magic);
    static constexpr size_t headBytes = magicBytes + 1;
    static constexpr uint8_t currentVersion = 6;
    /** Every record present, 80 connections and 20 positions. */
    static constexpr size_t maxBytes = 70759;
    /** A reader allocates at least this much (the head and the stored image). */
    static constexpr size_t minReadBuffer = 69469;
    /** A stored length past this is refused unread: no program comes near it. */
    static constexpr size_t maxStoredBytes = (size_t) 4 << 20;
    static constexpr int connectionRecordWords = 8;
    static constexpr int positionEntryBytes = 10;

    /** True when the bytes start with the magic. */
    static bool HasMagic (std::span<const uint8_t> blob) noexcept;
    /** Magic and version. */
    static bool WriteHead (BlobWriter& writer, uint8_t version) noexcept;
    /** The header of a Connections record of `count` connections (level 1). */
    static bool WriteConnectionsHeader (BlobWriter& writer, int count) noexcept;
    /** The header of a FloatingCoords record of `count` positions (level 1). */
    static bool WritePositionsHeader (BlobWriter& writer, int count) noexcept;

    ProgramBlob() = delete;
};

} // namespace NORVELL_VEXEL
