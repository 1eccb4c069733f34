#pragma once

#include "ConnectionEntry.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** Stored form of one connection: 8 signed 16-bit words, as a program's
    Connections record (kind 50) holds them behind its short header.

    | word | high byte                       | low byte          |
    | 0    | level of the source             | flag (bit 0)      |
    | 1    | number of the source            | kind of the source|
    | 2    | signal class (bits 0-2)         | source port       |
    | 3    | level of the destination        | mode (bits 0-1)   |
    | 4    | number of the destination       | kind of the dest. |
    | 5    | sub-index                       | destination port  |
    | 6    | amount                                              |
    | 7    | second value                                        |

    Each end is stored as (level, kind, number) and resolved through the
    instance list when read. */
struct ConnectionRecord
{
    static constexpr int wordCount = 8;

    enum class DecodeResult
    {
        ok,
        unknownSource,         ///< (level, kind, number) names no instance
        unknownDestination,
        sourceNotConnectable,  ///< an instance past 127, which a connection word cannot carry
        destinationNotConnectable,
        noSuchSourcePort,      ///< the source's kind has no such output
        noSuchDestinationPort  ///< the destination's kind has no such input
    };

    /** Reads the 8 words at `record` into `out`; `out` is left alone unless the result is ok. */
    static DecodeResult Decode (const int16_t* record, ConnectionEntry& out) noexcept;

    /** Writes the entry's stored form into the 8 words at `out`. */
    static void Encode (const ConnectionEntry& entry, int16_t* out) noexcept;
};

/** Writes entries 0 to count - 1 in stored form, entry i at words 8i to 8i + 7
    of `out`, as far as `outWordCapacity` words hold them. Returns the number
    of entries written. */
int WriteConnectionRecords (const ConnectionEntry* entries, int count, int16_t* out, int outWordCapacity) noexcept;

} // namespace NORVELL_VEXEL
