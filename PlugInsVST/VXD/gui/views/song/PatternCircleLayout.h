#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace NORVELL_VEXEL
{
/** The song page's pattern circle: where its four bank keys and sixteen
    pattern keys lie (the patterns clockwise from the top), and which keys
    blink for the playing pattern. */
class PatternCircleLayout
{
public:
    static constexpr int bankCount = 4;
    static constexpr int patternCount = 16;

    static juce::Point<int> BankPosition (int bank) noexcept;
    static juce::Point<int> PatternPosition (int pattern) noexcept;

    struct Blink
    {
        std::array<bool, bankCount> banks {};
        std::array<bool, patternCount> patterns {};
    };

    /** Exclusive: exactly the entry's bank and pattern keys blink (all stop when
        `on` is clear). Otherwise only those two keys take `on`, the others keep
        what `current` gives. */
    static Blink BlinkFor (bool on, int entry, bool exclusive, const Blink& current) noexcept;

    PatternCircleLayout() = delete;
};

} // namespace NORVELL_VEXEL
