#include "MidiClockOutQueue.h"

namespace NORVELL_VEXEL
{
MidiClockOutQueue::MidiClockOutQueue()
    : ring (recordCount)
{
}

bool MidiClockOutQueue::Push (uint8_t realTimeByte) noexcept
{
    const uint32_t record[recordWords] = { realTimeByte, 0, 0, 0 };
    return ring.Push (record);
}

bool MidiClockOutQueue::Pop (uint8_t& realTimeByte) noexcept
{
    uint32_t record[recordWords];
    if (! ring.Pop (record))
        return false;
    // The consumer trusts nothing it did not write itself: only the low byte counts.
    realTimeByte = (uint8_t) (record[0] & 0xFFu);
    return true;
}
} // namespace NORVELL_VEXEL
