#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace NORVELL_VEXEL
{
/** The full-size pattern recall section's choice of bank and pattern: the
    current ones, the pending ones a click made while the engine waits for its
    switch point, and which of the twenty buttons are lit. Plain state, so the
    section only copies `bankLit` and `patternLit` to its buttons. */
class PatternRecallChoice
{
public:
    static constexpr int bankCount = 4, patternCount = 16, none = -1;

    struct Context
    {
        bool eraseMode = false;   // 3781 not 0
        bool stopped = true;      // 3147 = 0
        bool songMode = false;    // 3144 above 0
        bool instantSwitch = false; // 2984 above 0
    };

    void Reset (int bank, int pattern);
    void BankChosen (int bank, const Context& context);
    void PatternChosen (int pattern, const Context& context);
    /** The engine confirms a switch; a negative argument leaves that part alone. */
    void ShowCurrent (int pattern, int bank);
    /** Erase mode lights every button; leaving it shows the current ones again. */
    void ShowEraseMode (bool on);

    int CurrentBank() const noexcept { return currentBank; }
    int CurrentPattern() const noexcept { return currentPattern; }
    int PendingBank() const noexcept { return pendingBank; }
    int PendingPattern() const noexcept { return pendingPattern; }

    std::array<bool, bankCount> bankLit {};
    std::array<bool, patternCount> patternLit {};

    /** Pattern button p's top-left in the section (the circle). */
    static juce::Point<int> PatternButtonAt (int pattern) noexcept;
    static juce::Point<int> BankButtonAt (int bank) noexcept;
    /** The picture base id of a bank or pattern button. */
    static int BankPictureBase (int bank) noexcept { return 160 + 5 * bank; }
    static int PatternPictureBase (int pattern) noexcept { return pattern <= 8 ? 115 + 5 * pattern : 80 + 5 * (pattern - 9); }

private:
    static bool Valid (int index, int count) noexcept { return index >= 0 && index < count; }

    int currentBank = 0, currentPattern = 0;
    int pendingBank = none, pendingPattern = none;
};

} // namespace NORVELL_VEXEL
