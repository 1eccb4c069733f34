/*
 * Turns a display value and its unit code into the text of a value bubble. Most units show the
 * value cut to a whole number by Truncate, while the plain ones keep its fraction.
 */
#include "BubbleValueText.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
/** The value truncated to an integer; one that no integer holds is taken to its end, not a number to 0. */
int Truncate (float value) noexcept
{
    if (! std::isfinite (value))
        return std::isnan (value) ? 0 : (value > 0.0f ? INT32_MAX : INT32_MIN);
    // Clamps in double because a float cannot hold 2147483647 exactly, and converting an
    // out-of-range value to int is undefined. The cast cuts toward zero, so -3.9 gives -3.
    return (int) juce::jlimit (-2147483648.0, 2147483647.0, (double) value);
}
} // namespace

juce::String BubbleValueText::Compose (const juce::String& name, const juce::String& valueText)
{
    return name + " \n" + valueText;
}

juce::String BubbleValueText::FormatValue (float value, int unit)
{
    const int whole = Truncate (value);
    switch (unit)
    {
        case decibels: return juce::String (whole) + " db";
        case plain:
        case plain4:
        case plain8:
        case plain9:
        case plain15: return juce::String (value);
        case bpm: return juce::String (whole) + " bpm";
        case tempoFactor:
            if (value == 0.0f)
                return "Stopped";
            if (value == 1.0f)
                return "Tempo";
            if (value > 0.0f)
                return "Tempo * " + juce::String (whole);
            // A negative value is a divisor, so -4 reads "Tempo / 4". The sign is turned while
            // still a float, as negating the lowest int would overflow.
            return "Tempo / " + juce::String (Truncate (-value));
        case milliseconds: return juce::String (whole) + " ms";
        case semitones: return juce::String::formatted ("%+d semitone", whole);
        case percent: return juce::String (whole) + "%";
        case degrees: return juce::String (whole) + " deg";
        default: return "  ";
    }
}

} // namespace NORVELL_VEXEL
