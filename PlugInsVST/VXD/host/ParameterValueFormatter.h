#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace NORVELL_VEXEL
{
/** The display unit codes the module parameter handlers return with a shown
    value, and their text forms. */
namespace DisplayUnits
{
    inline constexpr int decibels = 0;
    inline constexpr int frequency = 1;       // Hz, kHz from 1000 up
    inline constexpr int bpm = 2;
    inline constexpr int tempoDivision = 3;   // note value; 0 stopped, -n tempo / n
    inline constexpr int number4 = 4;         // plain, two decimals
    inline constexpr int milliseconds = 5;
    inline constexpr int semitones = 6;
    inline constexpr int number8 = 8;
    inline constexpr int onOff = 9;
    inline constexpr int percent = 11;
    inline constexpr int degrees = 12;
    inline constexpr int plain = 13;          // the default unit of a resolution
    inline constexpr int number14 = 14;
    inline constexpr int frequency15 = 15;
    inline constexpr int pan = 16;
    inline constexpr int ratio = 19;
} // namespace DisplayUnits

/** Turns a shown value and its unit code into the text the host, the editor
    and the controller show. Any float is accepted (NaN and infinities
    included); nothing here allocates except the string wrapper. */
struct ParameterValueFormatter
{
    /** Writes the text into `buffer` (always terminated when `size` > 0) and
        returns its length. */
    static int Format (int unit, float value, char* buffer, size_t size) noexcept;

    static juce::String Format (int unit, float value);

    /** (int) value, with NaN as 0 and values beyond the int range clamped, so
        no float from outside ever reaches an undefined conversion. */
    static int Truncate (float value) noexcept;

    ParameterValueFormatter() = delete;
};

} // namespace NORVELL_VEXEL
