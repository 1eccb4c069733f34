#pragma once

#include "VXD/gui/views/common/MenuItems.h"
#include "VXD/gui/views/common/PatternTiming.h"

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** What the sequencer tool bar shows and offers: its texts (signature,
    resolution, bars, steps, bank, pattern), the menus of its value buttons
    with the length each choice gives, the length that keeps the bar count
    when the resolution changes, and which page buttons are enabled. Menus
    never offer a length past 64 steps. */
class SequencerToolBarLogic
{
public:
    static constexpr int maxLength = 64;
    static constexpr int maxNumerator = 16;
    static constexpr int denominators[5] = { 1, 2, 4, 8, 16 };

    /** The bounds of the seven value buttons, in the order numerator,
        denominator, resolution, bars, length, bank, pattern. */
    enum Field
    {
        numeratorField,
        denominatorField,
        resolutionField,
        barsField,
        lengthField,
        bankField,
        patternField,
        fieldCount
    };
    static juce::Rectangle<int> FieldBounds (int field) noexcept;
    static juce::Point<int> PageButtonPosition (int page) noexcept { return { 426 + 35 * page, 0 }; }
    static juce::Rectangle<int> EraseBounds() noexcept { return { 666, 5, 50, 30 }; }

    static juce::String ResolutionText (int resolution);
    static juce::String BankText (int bank);
    static juce::String PatternText (int pattern) { return juce::String (pattern + 1); }
    /** Whole bars, and one more for a started bar (while a bar is longer than a step). */
    static int BarsText (const PatternTiming& timing) noexcept;

    /** Items 1 to 16 that keep the pattern within 64 steps; a choice n gives the length NumeratorLength (n). */
    static MenuItems NumeratorMenu (const PatternTiming& timing);
    static int NumeratorLength (const PatternTiming& timing, int numerator) noexcept;
    static MenuItems DenominatorMenu (const PatternTiming& timing);
    static int DenominatorLength (const PatternTiming& timing, int denominator) noexcept;
    /** Items id = resolution + 1, as far as the bars still fit. */
    static MenuItems ResolutionMenu (const PatternTiming& timing);
    /** The length that keeps the bar count at resolution `resolution`, raised to a whole step, at most 64. */
    static int ResolutionLength (const PatternTiming& timing, int resolution, int bars) noexcept;
    static MenuItems BarsMenu (const PatternTiming& timing);
    /** The length a bar count gives, 0 when it is no length. */
    static int BarsLength (const PatternTiming& timing, int bars) noexcept;
    /** Whole bars of the current length, at least 1. */
    static int WholeBars (const PatternTiming& timing) noexcept;
    static MenuItems LengthMenu (int length);
    static MenuItems BankMenu (int bank);
    static MenuItems PatternMenu (int pattern);

    /** Page i is enabled when `length` (the chain's in song mode) reaches its first step. */
    static bool IsPageEnabled (int page, int length) noexcept { return length > 0 && length >= 16 * page + 1; }

    SequencerToolBarLogic() = delete;
};

} // namespace NORVELL_VEXEL
