#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** One connection as the table keeps it: the packed word (ConnectionWord),
    the amount (raw, 16256 = full scale) and a second value that is carried
    unchanged. 8 bytes, the layout programs and presets hold them in. */
struct ConnectionEntry
{
    uint32_t word = 0;
    int16_t amount = 0;
    int16_t value2 = 0;

    bool operator== (const ConnectionEntry&) const = default;
};

static_assert (sizeof (ConnectionEntry) == 8, "a connection entry is 8 bytes");

} // namespace NORVELL_VEXEL
