#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace NORVELL_VEXEL
{
class BlobWriter;

/** The stored records of a project's global module instances in one block:
    the dual stereo filters 1153-1160, the mixers 1161-1163, the return and
    master effect slots 1164-1167, the levels 1169 and 1171-1174 (kernel
    settings, the unused stereo filter, the live pad, the beat repeater). The
    multimode filter 1168 and the fake destination 1170 keep no record. Each
    record has the length of its kind's default and keeps it. */
class ProjectGlobalRecords
{
public:
    static constexpr int firstInstance = 1153;
    static constexpr int lastInstance = 1174;
    static constexpr int instanceSpan = lastInstance - firstInstance + 1;
    /** Kept in the default blob only: no writer writes it and readers skip it. */
    static constexpr int unusedStereoFilter = 1172;
    static constexpr int liveSpecInstance = 1173;

    /** The project's defaults (see Reset). */
    ProjectGlobalRecords();

    /** Every record to its kind's default with the project's values: present,
        tempo 120, levels, mixer 1 at 0.7 with peak metering, empty effect slots,
        open filters, the beat repeater bypassed and the three live-pad effects. */
    void Reset() noexcept;
    /** The live-pad effects of instance 1173 back to their fixed assignments;
        the shuffle, the chosen effect and the soft clip stay. */
    void ForceLivePadEffects() noexcept;

    bool Has (int instance) const noexcept;
    /** The record of an instance with one; empty for others. */
    std::span<int16_t> Get (int instance) noexcept;
    std::span<const int16_t> Get (int instance) const noexcept;

    /** Bytes Write writes. */
    size_t GetWrittenBytes (bool withUnusedStereoFilter) const noexcept;
    /** The records in their stored order (the unused stereo filter, for the
        default blob, between the effect slots and the dual stereo filters). */
    bool Write (BlobWriter& writer, bool withUnusedStereoFilter) const noexcept;

private:
    std::vector<int16_t> words;
    std::array<int, instanceSpan> offsets {};
    std::array<int, instanceSpan> lengths {};
};

} // namespace NORVELL_VEXEL
