/*
 * Looks up fixed key positions and works out which keys blink. An entry number holds both keys:
 * entry / 16 is the bank and entry % 16 the pattern.
 */
#include "PatternCircleLayout.h"

namespace NORVELL_VEXEL
{
juce::Point<int> PatternCircleLayout::BankPosition (int bank) noexcept
{
    static const juce::Point<int> banks[bankCount] = { { 12, 38 }, { 6, 72 }, { 6, 109 }, { 12, 138 } };
    // An index out of range takes the nearest end of the table, so bank 7 gets the position of
    // bank 3.
    return banks[juce::jlimit (0, bankCount - 1, bank)];
}

juce::Point<int> PatternCircleLayout::PatternPosition (int pattern) noexcept
{
    static const juce::Point<int> patterns[patternCount] = { { 132, 3 },  { 166, 6 },  { 192, 22 }, { 212, 51 }, { 222, 89 }, { 212, 123 },
                                                             { 192, 149 }, { 166, 169 }, { 131, 179 }, { 94, 169 }, { 65, 149 },
                                                             { 49, 123 },  { 46, 88 },  { 49, 51 },  { 65, 22 },  { 94, 6 } };
    return patterns[juce::jlimit (0, patternCount - 1, pattern)];
}

PatternCircleLayout::Blink PatternCircleLayout::BlinkFor (bool on, int entry, bool exclusive, const Blink& current) noexcept
{
    Blink blink = current;
    // Entry 18 gives pattern index 2 and bank 1. A negative entry gives -1 for both: in exclusive
    // mode that matches no key and clears them all, otherwise `current` comes back unchanged.
    const int index = entry >= 0 ? entry % patternCount : -1;
    const int bank = entry >= 0 ? entry / patternCount : -1;
    if (exclusive)
    {
        for (int i = 0; i < patternCount; ++i)
            blink.patterns[(size_t) i] = on && i == index;
        for (int b = 0; b < bankCount; ++b)
            blink.banks[(size_t) b] = on && b == bank;
        return blink;
    }
    if (index >= 0)
        blink.patterns[(size_t) index] = on;
    // Entries from 64 on have no bank key, and writing one would run past the array.
    if (bank >= 0 && bank < bankCount)
        blink.banks[(size_t) bank] = on;
    return blink;
}

} // namespace NORVELL_VEXEL
