/*
 * Turns a shown value and its unit code into short display text. The switch in Format picks the
 * wording, with helpers for frequencies and tempo divisions, and the text goes out through Print,
 * which bounds it to the buffer. Values shown as integers pass through Truncate first, so NaN and
 * huge floats stay defined.
 */
#include "ParameterValueFormatter.h"

#include <cstdarg>
#include <climits>
#include <cmath>
#include <cstdio>

namespace NORVELL_VEXEL
{
namespace
{
namespace U = DisplayUnits;

// Infinity equals its own floor, so finiteness is tested first.
bool IsWhole (float x) noexcept
{
    return std::isfinite (x) && x == std::floor (x);
}

int Print (char* buffer, size_t size, const char* format, ...) noexcept
    __attribute__ ((format (printf, 3, 4)));

int Print (char* buffer, size_t size, const char* format, ...) noexcept
{
    if (buffer == nullptr || size == 0)
        return 0;
    va_list args;
    va_start (args, format);
    const int written = std::vsnprintf (buffer, size, format, args);
    va_end (args);
    if (written < 0)
    {
        buffer[0] = 0;
        return 0;
    }
    // vsnprintf returns the length the whole text would need; a 10-character text in an 8-byte
    // buffer is cut, and 7 is returned.
    return written < (int) size ? written : (int) size - 1;
}

int FormatFrequency (float v, char* buffer, size_t size) noexcept
{
    // 12000 gives " 12kHz", 1500 "1.5kHz" and 440 " 440Hz"; NaN fails each test and takes the last
    // form.
    if (v >= 1000.0f)
    {
        const float w = v * 0.001f;
        return w >= 10.0f ? Print (buffer, size, " %.0fkHz", (double) w) : Print (buffer, size, "%.1fkHz", (double) w);
    }
    if (v >= 100.0f)
        return Print (buffer, size, " %.0fHz", (double) v);
    if (v <= 10.0f)
        return Print (buffer, size, "  %.2fHz", (double) v);
    return Print (buffer, size, "  %.0fHz", (double) v);
}

int FormatTempoDivision (float v, char* buffer, size_t size) noexcept
{
    if (v == 0.0f)
        return Print (buffer, size, "Stopped");
    if (v < 0.0f)
        return Print (buffer, size, "Tempo / %d", ParameterValueFormatter::Truncate (-v));

    // v = 4 gives d = 16, shown as 1/16. Triplets are tested first because their d is whole too: v
    // = 3 gives d = 12 and e = 4, shown as 1/8T, not 1/12.
    const float d = 4.0f * v;
    const float e = d * (1.0f / 3.0f);
    if (IsWhole (e))
        return Print (buffer, size, "1/%dT", ParameterValueFormatter::Truncate (2.0f * e));
    if (IsWhole (d))
        return Print (buffer, size, "1/%d", ParameterValueFormatter::Truncate (d));
    // Dotted notes: v = 8/3 leaves d fractional, but 3v = 8 is whole and shows as "1/16.".
    if (IsWhole (3.0f * v))
        return Print (buffer, size, "1/%lld.", 2 * (long long) ParameterValueFormatter::Truncate (3.0f * v));
    return Print (buffer, size, "%s", "");
}
} // namespace

int ParameterValueFormatter::Truncate (float value) noexcept
{
    if (std::isnan (value))
        return 0;
    // The largest floats below 2^31 and from -2^31 convert exactly.
    if (value >= 2147483520.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    // The value is in range here, and the cast drops the fraction: -3.7 becomes -3.
    return (int) value;
}

int ParameterValueFormatter::Format (int unit, float v, char* buffer, size_t size) noexcept
{
    switch (unit)
    {
        case U::decibels:
        {
            // The padding keeps texts from -99 to 99 six characters wide; -0.5 truncates to 0 and
            // loses its sign.
            const int db = Truncate (v);
            if (db >= 0 && db <= 9)
                return Print (buffer, size, "  %d db", db);
            if (db <= -10)
                return Print (buffer, size, "%d db", db);
            return Print (buffer, size, " %d db", db);
        }
        case U::frequency:
        case U::frequency15:
            return FormatFrequency (v, buffer, size);
        case U::bpm:
            return v < 100.0f ? Print (buffer, size, " %.1f bpm", (double) v) : Print (buffer, size, "%.1f bpm", (double) v);
        case U::tempoDivision:
            return FormatTempoDivision (v, buffer, size);
        case U::milliseconds:
            return Print (buffer, size, "%d ms", Truncate (v));
        case U::semitones:
            return Print (buffer, size, "%+d semitone", Truncate (v));
        case U::onOff:
            return Print (buffer, size, "%s", v == 1.0f ? "ON" : "OFF");
        case U::percent:
            return Print (buffer, size, "%d%%", Truncate (v));
        case U::degrees:
            return Print (buffer, size, "%d deg", Truncate (v));
        // 0.25 gives "0.50 L"; NaN fails both comparisons and reads as center.
        case U::pan:
            if (v < 0.5f)
                return Print (buffer, size, "%.2f L", (double) (1.0f - 2.0f * v));
            if (v > 0.5f)
                return Print (buffer, size, "%.2f R", (double) (2.0f * v - 1.0f));
            return Print (buffer, size, "center");
        case U::ratio:
            return Print (buffer, size, "1:%.1f", (double) v);
        default:
            return Print (buffer, size, "%.2f", (double) v);
    }
}

juce::String ParameterValueFormatter::Format (int unit, float value)
{
    // Even the largest float written out in full stays below 50 characters.
    char text[64];
    Format (unit, value, text, sizeof (text));
    return juce::String (text);
}

} // namespace NORVELL_VEXEL
