#pragma once

#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/handlers/ModuleStateWords.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace vexel_test
{
/** A module state as a wire image: the 24-byte header, then `dspWords` words. */
class StateImage
{
public:
    static constexpr int defaultWords = 120;

    explicit StateImage (int dspWords = defaultWords) : bytes ((size_t) (24 + 4 * dspWords), 0) {}

    NORVELL_VEXEL::ModuleStateWords View() { return NORVELL_VEXEL::ModuleStateWords::OfImage (bytes.data(), bytes.size()); }
    int GetVersion() const { return bytes[11]; }
    void SetVersion (int version) { bytes[11] = (uint8_t) version; }
    int GetWordCount() const { return (int) (bytes.size() / 4); }

    uint32_t Bits (int word) const
    {
        uint32_t value = 0;
        std::memcpy (&value, bytes.data() + 4 * word, 4);
        return value;
    }
    float Float (int word) const
    {
        float value = 0;
        std::memcpy (&value, bytes.data() + 4 * word, 4);
        return value;
    }
    int32_t Int (int word) const { return (int32_t) Bits (word); }
    void SetBits (int word, uint32_t value) { std::memcpy (bytes.data() + 4 * word, &value, 4); }
    void SetFloat (int word, float value) { std::memcpy (bytes.data() + 4 * word, &value, 4); }
    void SetInt (int word, int32_t value) { SetBits (word, (uint32_t) value); }
    void Fill (uint32_t pattern)
    {
        for (int word = 6; word < GetWordCount(); ++word)
            SetBits (word, pattern);
    }

    std::vector<uint8_t> bytes;
};

/** A stored short-header record: columns 3 .. 3 + words - 1 hold the parameters. */
inline std::vector<int16_t> MakeShortRecord (int kind, int version, int words, int level = 0, int number = 0)
{
    std::vector<int16_t> record ((size_t) (3 + words), 0);
    NORVELL_VEXEL::ModuleRecordHeader::WriteShort (record.data(), level, version, kind, number, 3 + words);
    return record;
}

/** A stored long-header record with a payload of `payloadBytes` bytes. */
inline std::vector<int16_t> MakeLongRecord (int kind, int number, int payloadBytes, bool present = true)
{
    std::vector<int16_t> record ((size_t) (4 + (payloadBytes + 1) / 2), 0);
    NORVELL_VEXEL::ModuleRecordHeader::WriteLong (record.data(), 1, 1, kind, number, present, 8 + payloadBytes);
    return record;
}

} // namespace vexel_test
