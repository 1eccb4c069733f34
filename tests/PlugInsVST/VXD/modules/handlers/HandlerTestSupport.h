#pragma once

#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/handlers/ModuleStateWords.h"

#include <algorithm>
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


/** The laws' shared pieces, worked out in double precision independently of the code under test. */
namespace laws
{
    /** A stored 14-bit column value as the 0..1 position of its knob. */
    inline double X (int raw) { return raw / 16256.0; }

    /** Piecewise-linear reading of an evenly spaced table at 0..1; outside (or NaN) gives the nearer end. */
    inline double Lerp (const std::vector<double>& table, double x)
    {
        if (x >= 1.0)
            return table.back();
        if (! (x >= 0.0))
            return table.front();
        const double t = x * (double) (table.size() - 1);
        const size_t i = std::min ((size_t) t, table.size() - 2);
        return table[i] + (table[i + 1] - table[i]) * (t - (double) i);
    }

    /** The mixers' level law in dB. */
    inline double MixerDb (double x) { return x < 0.05 ? 400 * x - 100 : x < 0.5 ? 151.11111 * x - 87.55556 : 48 * x - 36; }

    /** An expected state word: a float, or an integer compared exactly. */
    struct W
    {
        int word;
        double value;
        bool integer;
    };
    inline W F (int word, double value) { return { word, value, false }; }
    inline W I (int word, long long value) { return { word, (double) value, true }; }
} // namespace laws

} // namespace vexel_test
