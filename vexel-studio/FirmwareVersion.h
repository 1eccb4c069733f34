#pragma once

#include <cstdint>

namespace NORVELL_STUDIO
{
/** The controller's firmware version as the link reports it: four bytes
    a.b.c.d, a in the lowest byte. */
class FirmwareVersion
{
public:
    static constexpr uint32_t Pack (int a, int b, int c, int d) noexcept
    {
        return (uint32_t) (a & 0xff) | (uint32_t) (b & 0xff) << 8 | (uint32_t) (c & 0xff) << 16 | (uint32_t) (d & 0xff) << 24;
    }

    /** Older than 1.1.2, the first firmware that takes templates as this program sends them. */
    static bool NeedsUpdate (uint32_t version) noexcept
    {
        const int a = (int) (version & 0xff), b = (int) ((version >> 8) & 0xff), c = (int) ((version >> 16) & 0xff);
        return a < 1 || (a == 1 && b < 1) || (a == 1 && b == 1 && c < 2);
    }

    FirmwareVersion() = delete;
};

} // namespace NORVELL_STUDIO
