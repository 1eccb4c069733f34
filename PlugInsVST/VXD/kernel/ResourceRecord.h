#pragma once

#include <algorithm>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** The nine engine resources a voice draws from the pools: audio and control
    port buffers and module states of the seven size classes. The same record
    counts what is free (the kernel's free resource record) and what one voice
    of a program takes (the program's per-voice record). */
struct ResourceRecord
{
    static constexpr int classCount = 7;

    uint16_t audioBuffers = 0;
    uint16_t controlBuffers = 0;
    int32_t stateClasses[classCount] {};

    /** True when every counter of this record is at least the one of `need`. */
    bool Covers (const ResourceRecord& need) const noexcept
    {
        if (audioBuffers < need.audioBuffers || controlBuffers < need.controlBuffers)
            return false;
        for (int c = 0; c < classCount; ++c)
            if (stateClasses[c] < need.stateClasses[c])
                return false;
        return true;
    }

    /** Adds `times` x `other` to every counter; counters never go below 0 or past their width. */
    void Add (const ResourceRecord& other, int times = 1) noexcept
    {
        audioBuffers = Clamp16 ((int64_t) audioBuffers + (int64_t) other.audioBuffers * times);
        controlBuffers = Clamp16 ((int64_t) controlBuffers + (int64_t) other.controlBuffers * times);
        for (int c = 0; c < classCount; ++c)
            stateClasses[c] = Clamp32 ((int64_t) stateClasses[c] + (int64_t) other.stateClasses[c] * times);
    }

    /** `times` x this record. */
    ResourceRecord Times (int times) const noexcept
    {
        ResourceRecord result;
        result.Add (*this, times);
        return result;
    }

private:
    static uint16_t Clamp16 (int64_t value) noexcept { return (uint16_t) std::clamp<int64_t> (value, 0, 0xffff); }
    static int32_t Clamp32 (int64_t value) noexcept { return (int32_t) std::clamp<int64_t> (value, 0, 0x7fffffff); }
};

} // namespace NORVELL_VEXEL
