/*
 * Finds a strip's entry in the engine's meter event and unpacks its two levels, checking the
 * event's length before reading.
 */
#include "MixerMeterReport.h"

#include "MixerStripParameters.h"

namespace NORVELL_VEXEL
{
int MixerMeterReport::EntryOfStrip (int strip) noexcept
{
    if (strip >= 0 && strip < MixerStripParameters::masterStrip)
        return strip;
    return strip == MixerStripParameters::masterStrip ? masterEntry : noEntry;
}

bool MixerMeterReport::Read (const uint32_t* words, int wordCount, int entry, int8_t& left, int8_t& right) noexcept
{
    if (words == nullptr || entry < 0 || entry >= entryCount)
        return false;
    // Entry 20 lies in word 1 + 10 = 11, so the event needs at least 12 words.
    const int word = 1 + entry / 2;
    if (wordCount <= word)
        return false;
    const uint32_t half = (entry % 2 == 0) ? (words[word] & 0xffffu) : (words[word] >> 16);
    // The byte 0xF4 reads as -12.
    left = (int8_t) (uint8_t) (half & 0xffu);
    right = (int8_t) (uint8_t) (half >> 8);
    return true;
}

} // namespace NORVELL_VEXEL
