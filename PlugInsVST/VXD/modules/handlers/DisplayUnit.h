#pragma once

namespace NORVELL_VEXEL
{
/** The unit codes a SET handler returns with its display value; the parameter
    mapper's formatter turns value and code into text. Codes 4, 8, 13 and 14
    all show a plain number with two decimals: handlers use them for different
    sorts of value, so they are kept apart. */
namespace DisplayUnit
{
    constexpr int decibels = 0;       ///< whole decibels
    constexpr int hertz = 1;          ///< Hz, kHz from 1000 up
    constexpr int bpm = 2;
    constexpr int syncedNote = 3;     ///< tempo-synced note value (0 stopped, -n tempo / n)
    constexpr int number = 4;         ///< a continuous value
    constexpr int milliseconds = 5;
    constexpr int semitones = 6;      ///< signed
    constexpr int choice = 8;         ///< a type, mode or count
    constexpr int onOff = 9;          ///< ON for 1, else OFF
    constexpr int percent = 11;
    constexpr int degrees = 12;
    constexpr int factor = 13;        ///< a coefficient or offset
    constexpr int index = 14;         ///< a note or range number
    constexpr int frequency = 15;     ///< Hz, shown as code 1
    constexpr int pan = 16;           ///< below 0.5 left, 0.5 centre, above right
    constexpr int ratio = 19;
} // namespace DisplayUnit

} // namespace NORVELL_VEXEL
