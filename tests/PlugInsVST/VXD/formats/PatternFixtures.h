#pragma once

// Helpers shared by the pattern store tests: a fingerprint of the whole image (cheaper
// than keeping a second 38 MB copy to compare against) and a builder of stored pattern
// streams in any version, written here from the stored layout so the tests never take
// fixtures from elsewhere.

#include "VXD/formats/PatternStore.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace PatternFixtures
{
inline size_t Fingerprint (const NORVELL_VEXEL::PatternStore& store)
{
    return std::hash<std::string_view> {} (
        std::string_view (reinterpret_cast<const char*> (store.GetData()), NORVELL_VEXEL::PatternStore::byteCount));
}

inline void PutFloat (uint8_t* at, float value) { std::memcpy (at, &value, sizeof (value)); }

inline float GetFloat (const uint8_t* at)
{
    float value;
    std::memcpy (&value, at, sizeof (value));
    return value;
}

/** A stored pattern store of one version, every pattern and step at its default, the song
    chain at its default. Sizes are spelled out here on purpose rather than taken from the
    code under test. */
class StoredStreamBuilder
{
public:
    explicit StoredStreamBuilder (uint8_t streamVersion, size_t leadingBytes = 0)
        : version (streamVersion), lead (leadingBytes), bytes (lead + StoreBytes(), 0)
    {
        for (int pattern = 0; pattern < 64; ++pattern)
        {
            uint8_t* header = Header (pattern);
            header[0] = 5;
            header[1] = 16;
            if (HeaderBytes() == 4)
            {
                header[2] = 4;
                header[3] = 4;
            }
            for (int track = 0; track < 16; ++track)
                for (int step = 0; step < 64; ++step)
                    ResetStep (pattern, track, step);
        }
        uint8_t* chain = Chain();
        for (int i = 0; i < 64; ++i)
            chain[i] = (uint8_t) i;
        chain[64] = 64;
    }

    size_t HeaderBytes() const { return version <= 4 ? 2 : 4; }
    size_t StepBytes() const { return version <= 3 ? 152 : version <= 6 ? 200 : version == 7 ? 588 : 0; }
    int LaneCount() const { return version <= 3 ? 9 : version <= 6 ? 12 : 36; }
    size_t MaskBytes() const { return version == 7 ? 8 : 4; }
    size_t PatternBytes() const { return HeaderBytes() + 1024 * StepBytes(); }
    size_t StoreBytes() const { return 64 * PatternBytes() + 65; }

    /** pattern = bank x 16 + pattern */
    uint8_t* Header (int pattern) { return bytes.data() + lead + (size_t) pattern * PatternBytes(); }
    uint8_t* Step (int pattern, int track, int step)
    {
        return Header (pattern) + HeaderBytes() + (size_t) (track * 64 + step) * StepBytes();
    }
    uint8_t* Chain() { return bytes.data() + lead + 64 * PatternBytes(); }

    void SetStepBytes (int pattern, int track, int step, uint8_t velocity, uint8_t accent, uint8_t shift, uint8_t repeat)
    {
        uint8_t* at = Step (pattern, track, step);
        at[0] = velocity;
        at[1] = accent;
        at[2] = shift;
        at[3] = repeat;
    }

    void SetMask (int pattern, int track, int step, uint64_t mask)
    {
        std::memcpy (Step (pattern, track, step) + 4, &mask, MaskBytes());
    }

    void SetValue (int pattern, int track, int step, int lane, int subStep, float value)
    {
        PutFloat (Step (pattern, track, step) + 4 + MaskBytes() + (size_t) (lane * 4 + subStep) * 4, value);
    }

    std::span<const uint8_t> Span() const { return { bytes.data(), bytes.size() }; }

    const uint8_t version;
    const size_t lead;
    std::vector<uint8_t> bytes;

private:
    void ResetStep (int pattern, int track, int step)
    {
        if (StepBytes() == 0)
            return;
        SetStepBytes (pattern, track, step, 0, 0, 128, 0);
        for (int lane = 0; lane < LaneCount(); ++lane)
            for (int subStep = 0; subStep < 4; ++subStep)
                SetValue (pattern, track, step, lane, subStep, -2.0f);
    }
};
} // namespace PatternFixtures
