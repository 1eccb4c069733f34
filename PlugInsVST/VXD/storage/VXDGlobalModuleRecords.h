#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace NORVELL_VEXEL
{
/** The stored records of the project's global module instances (1153 to
    1174: track filters, mixers, return and master effects, master filters,
    levels, settings, beat repeater). Until the project blob carries them,
    every project holds the records its kinds start from, the same ones the
    kernel loads at start. Made once on the message thread; reading them
    allocates nothing, so the audio thread may. */
class VXDGlobalModuleRecords
{
public:
    static constexpr int firstInstance = 1153;
    static constexpr int lastInstance = 1174;

    VXDGlobalModuleRecords();

    /** The record of a global instance, header included, and its length in
        16-bit words; null (length 0) for other instances. */
    const int16_t* Get (int instance, int& lengthWords) const noexcept;
    /** The same record to edit, on the message thread; its length never changes. */
    int16_t* GetForEdit (int instance, int& lengthWords) noexcept
    {
        return const_cast<int16_t*> (Get (instance, lengthWords));
    }

private:
    std::array<std::vector<int16_t>, lastInstance - firstInstance + 1> records;
};

} // namespace NORVELL_VEXEL
