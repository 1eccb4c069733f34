#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The engine's meter levels event (kind 23) as the mixer reads it: after
    the header word, 22 entries of two bytes, two to a word, low half first;
    an entry holds the left peak in its low byte and the right above it,
    each a signed level in dB. Entries 0 to 15 are the tracks, 16 and 17 the
    returns, 20 the master. */
class MixerMeterReport
{
public:
    static constexpr int eventKind = 23;
    static constexpr int entryCount = 22;
    static constexpr int masterEntry = 20;
    static constexpr int noEntry = -1;

    /** The entry a mixer strip shows (0-17 their own, 18 the master's), or noEntry. */
    static int EntryOfStrip (int strip) noexcept;
    /** False, leaving the levels alone, when the event is too short for the entry. */
    static bool Read (const uint32_t* words, int wordCount, int entry, int8_t& left, int8_t& right) noexcept;

    MixerMeterReport() = delete;
};

} // namespace NORVELL_VEXEL
