#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** Header fields of a stored module record (signed 16-bit words). Bit 15 of
    word 0 selects the form: the short 3-word header of most kinds, or the long
    4-word header of the four sample-instrument kinds, whose numbers exceed 255.

    Short: word 0 = level | version << 8; word 1 = number | kind << 8;
           word 2 = length in words; word 3 = first parameter, -1 = not present.
    Long:  word 0 = level | version << 8 | 0x8000; word 1 = kind | present << 15;
           word 2 = number; word 3 = length in bytes.

    The accessors read the words as they stand and check nothing: a caller
    holding bytes from a file walks them with ModuleRecordWalker, which checks
    lengths before anything here is read. */
struct ModuleRecordHeader
{
    static constexpr int shortForm = 1;
    static constexpr int longForm = 2;
    static constexpr int shortHeaderWords = 3;
    static constexpr int longHeaderWords = 4;
    static constexpr uint16_t longFormBit = 0x8000;
    static constexpr uint16_t presentBit = 0x8000;

    static constexpr bool IsLong (const int16_t* record) noexcept { return ((uint16_t) record[0] & longFormBit) != 0; }
    static constexpr int GetHeaderForm (const int16_t* record) noexcept { return IsLong (record) ? longForm : shortForm; }
    /** 6 bytes for the short form, 8 for the long form. */
    static constexpr int GetHeaderSize (const int16_t* record) noexcept { return IsLong (record) ? 8 : 6; }
    static constexpr int GetHeaderWords (const int16_t* record) noexcept { return IsLong (record) ? longHeaderWords : shortHeaderWords; }

    static constexpr int GetLevel (const int16_t* record) noexcept { return (uint16_t) record[0] & 0xff; }
    static constexpr int GetVersion (const int16_t* record) noexcept { return ((uint16_t) record[0] >> 8) & 0x7f; }

    static constexpr int GetKind (const int16_t* record) noexcept
    {
        return IsLong (record) ? ((uint16_t) record[1] & 0x7fff) : (((uint16_t) record[1] >> 8) & 0xff);
    }

    /** Number within kind and level: 0 to 255 in the short form, the signed word 2 in the long form. */
    static constexpr int GetInstance (const int16_t* record) noexcept
    {
        return IsLong (record) ? (int) record[2] : ((uint16_t) record[1] & 0xff);
    }

    /** Length in words, header included (the long form's byte count halved, an odd byte dropped). */
    static constexpr int GetLength (const int16_t* record) noexcept
    {
        return IsLong (record) ? (int) record[3] / 2 : (int) record[2];
    }

    /** Short form: word 3 (signed); long form: 0. */
    static constexpr int GetValidWord (const int16_t* record) noexcept { return IsLong (record) ? 0 : (int) record[3]; }

    static constexpr bool IsValid (const int16_t* record) noexcept
    {
        return IsLong (record) ? ((uint16_t) record[1] & presentBit) != 0 : record[3] >= 0;
    }

    // Writers, used by the code that builds records.

    /** Writes a short header; `lengthWords` counts the header. */
    static constexpr void WriteShort (int16_t* record, int level, int version, int kind, int number, int lengthWords) noexcept
    {
        record[0] = (int16_t) (uint16_t) ((level & 0xff) | ((version & 0x7f) << 8));
        record[1] = (int16_t) (uint16_t) ((number & 0xff) | ((kind & 0xff) << 8));
        record[2] = (int16_t) lengthWords;
    }

    /** Writes a long header; `lengthBytes` counts the header's 8 bytes. */
    static constexpr void WriteLong (int16_t* record, int level, int version, int kind, int number, bool present,
                                     int lengthBytes) noexcept
    {
        record[0] = (int16_t) (uint16_t) ((level & 0xff) | ((version & 0x7f) << 8) | longFormBit);
        record[1] = (int16_t) (uint16_t) ((kind & 0x7fff) | (present ? presentBit : 0));
        record[2] = (int16_t) number;
        record[3] = (int16_t) lengthBytes;
    }
};

} // namespace NORVELL_VEXEL
