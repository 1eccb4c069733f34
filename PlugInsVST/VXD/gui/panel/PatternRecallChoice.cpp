/*
 * Tracks the current and pending bank and pattern together with the lamps that show them. A bank
 * click only marks the bank as pending; a pattern click either switches at once, taking the
 * pending bank along, or becomes pending too. ShowCurrent then settles the state when the engine
 * reports its switch. Callers copy the lamp arrays to the buttons after a call.
 */
#include "PatternRecallChoice.h"

namespace NORVELL_VEXEL
{
void PatternRecallChoice::Reset (int bank, int pattern)
{
    // The stored indices may be out of range, since Reset keeps whatever it is given, so each is
    // checked before it indexes a lamp array.
    if (Valid (currentBank, bankCount))
        bankLit[(size_t) currentBank] = false;
    if (Valid (currentPattern, patternCount))
        patternLit[(size_t) currentPattern] = false;
    currentBank = bank;
    currentPattern = pattern;
    if (Valid (bank, bankCount))
        bankLit[(size_t) bank] = true;
    if (Valid (pattern, patternCount))
        patternLit[(size_t) pattern] = true;
    pendingBank = none;
}

void PatternRecallChoice::BankChosen (int bank, const Context& context)
{
    if (context.eraseMode)
        return;
    // A newer choice replaces the older pending one, whose lamp goes out unless it belongs to the
    // current bank.
    if (pendingBank != none && pendingBank != currentBank && Valid (pendingBank, bankCount))
        bankLit[(size_t) pendingBank] = false;
    pendingBank = bank;
    if (bank == currentBank && pendingPattern == currentPattern && Valid (currentPattern, patternCount))
        patternLit[(size_t) currentPattern] = true;
}

void PatternRecallChoice::PatternChosen (int pattern, const Context& context)
{
    if (context.eraseMode || ! Valid (pattern, patternCount))
        return;
    // When stopped, a click switches at once even in song mode; while running, song mode makes it
    // wait even with instant switching on.
    const bool atOnce = context.stopped || (! context.songMode && context.instantSwitch);
    if (! atOnce)
    {
        // The current pattern's lamp stays lit while another pattern waits.
        if (pendingPattern != none && pendingPattern != currentPattern && Valid (pendingPattern, patternCount))
            patternLit[(size_t) pendingPattern] = false;
        pendingPattern = pattern;
        return;
    }
    patternLit.fill (false);
    patternLit[(size_t) pattern] = true;
    currentPattern = pattern;
    pendingPattern = none;
    // Without a pending bank the current bank and its lamp stay as they are.
    if (pendingBank != none && Valid (pendingBank, bankCount))
    {
        bankLit.fill (false);
        bankLit[(size_t) pendingBank] = true;
        currentBank = pendingBank;
    }
    pendingBank = none;
}

void PatternRecallChoice::ShowCurrent (int pattern, int bank)
{
    // Bank and pattern are settled separately, so confirming one leaves the other's pending choice
    // in place.
    if (bank >= 0 && Valid (bank, bankCount))
    {
        for (int i = 0; i < bankCount; ++i)
            bankLit[(size_t) i] = i == bank;
        currentBank = bank;
        pendingBank = none;
    }
    if (pattern >= 0 && Valid (pattern, patternCount))
    {
        for (int i = 0; i < patternCount; ++i)
            patternLit[(size_t) i] = i == pattern;
        currentPattern = pattern;
        pendingPattern = none;
    }
}

void PatternRecallChoice::ShowEraseMode (bool on)
{
    // With `on` false this rebuilds the lamps from the current indices alone, so the lamp of a
    // pending choice goes out.
    for (int i = 0; i < bankCount; ++i)
        bankLit[(size_t) i] = on || i == currentBank;
    for (int i = 0; i < patternCount; ++i)
        patternLit[(size_t) i] = on || i == currentPattern;
}

juce::Point<int> PatternRecallChoice::PatternButtonAt (int pattern) noexcept
{
    static constexpr int x[patternCount] = { 123, 157, 183, 203, 213, 203, 183, 157, 122, 85, 56, 40, 37, 40, 56, 85 };
    static constexpr int y[patternCount] = { 6, 9, 25, 54, 92, 126, 152, 172, 182, 172, 152, 126, 91, 54, 25, 9 };
    if (! Valid (pattern, patternCount))
        return {};
    // Every button sits 2 pixels below its table entry: pattern 0 lands at (123, 8).
    return { x[pattern], y[pattern] + 2 };
}

juce::Point<int> PatternRecallChoice::BankButtonAt (int bank) noexcept
{
    static constexpr int x[bankCount] = { 4, -2, -2, 4 };
    static constexpr int y[bankCount] = { 43, 77, 114, 143 };
    return Valid (bank, bankCount) ? juce::Point<int> (x[bank], y[bank]) : juce::Point<int>();
}

} // namespace NORVELL_VEXEL
