#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The texts of the value bubble: a parameter's name over its value, the
    value either the processor's text or a display value formatted by its
    unit code. */
class BubbleValueText
{
public:
    /** Unit codes of a display value. */
    enum Unit
    {
        none = -1,
        decibels = 0,
        plain = 1,
        bpm = 2,
        tempoFactor = 3,
        plain4 = 4,
        milliseconds = 5,
        semitones = 6,
        plain8 = 8,
        plain9 = 9,
        percent = 11,
        degrees = 12,
        plain15 = 15
    };

    /** The name, a space and a line break, then the value text. */
    static juce::String Compose (const juce::String& name, const juce::String& valueText);
    /** The value text of a display value: "-6 db", "120 bpm", "Tempo / 2",
        "+3 semitone", ...; two spaces for a unit without a text. */
    static juce::String FormatValue (float value, int unit);
};

} // namespace NORVELL_VEXEL
