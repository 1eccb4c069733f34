/*
 * Derives the tool bar's texts, menus and pattern lengths from a PatternTiming, which it only
 * reads. The signature, resolution and bars menus work out the length behind a choice and leave
 * out those past 64 steps. Bar lengths are floats, since a bar need not be a whole number of
 * steps.
 */
#include "SequencerToolBarLogic.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int resolutionCount = 11;

/** numerator x 4 / denominator quarters of steps at `stepsPerQuarter`, as the menus count them. */
float StepsPerBar (float stepsPerQuarter, int numerator, int denominator) noexcept
{
    // 7/8 at 4 steps per quarter gives 4 x 28 / 8 = 14 steps; a denominator of 0 counts as 1.
    return stepsPerQuarter * (4.0f * (float) numerator / (float) std::max (1, denominator));
}
} // namespace

juce::Rectangle<int> SequencerToolBarLogic::FieldBounds (int field) noexcept
{
    static const juce::Rectangle<int> fields[fieldCount] = { { 5, 5, 35, 17 },   { 41, 5, 35, 17 },  { 112, 5, 61, 17 },
                                                                 { 209, 5, 33, 17 }, { 243, 5, 33, 17 }, { 312, 5, 33, 17 },
                                                                 { 346, 5, 33, 17 } };
    return field >= 0 && field < fieldCount ? fields[field] : juce::Rectangle<int>();
}

juce::String SequencerToolBarLogic::ResolutionText (int resolution)
{
    // 4 steps per quarter reads "1/16".
    return "1/" + juce::String ((int) (PatternTiming::StepsPerQuarter (resolution) * 4.0f));
}

juce::String SequencerToolBarLogic::BankText (int bank)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + std::clamp (bank, 0, 25)));
}

int SequencerToolBarLogic::BarsText (const PatternTiming& t) noexcept
{
    const float perBar = t.StepsPerBar();
    int bars = (int) ((float) t.length / perBar);
    // 20 steps at 16 per bar leave 4 over and read 2 bars. Bars of one step or less skip this
    // rounding.
    if (perBar > 1.0f && t.length % std::max (1, (int) perBar) != 0)
        ++bars;
    return bars;
}

int SequencerToolBarLogic::WholeBars (const PatternTiming& t) noexcept
{
    return std::max (1, (int) ((float) t.length / t.StepsPerBar()));
}

int SequencerToolBarLogic::NumeratorLength (const PatternTiming& t, int numerator) noexcept
{
    // A fraction above one bar is kept, while a shorter pattern counts as one bar: 24 steps at 16
    // per bar are 1.5 bars, so a numerator with 12-step bars gives 18.
    float bars = (float) t.length / t.StepsPerBar();
    if (bars > 0.0f && bars < 1.0f)
        bars = 1.0f;
    return (int) (StepsPerBar (t.StepsPerQuarter(), numerator, t.denominator) * bars);
}

MenuItems SequencerToolBarLogic::NumeratorMenu (const PatternTiming& t)
{
    MenuItems menu;
    // Lengths grow with n, so the first one past 64 ends the menu.
    for (int n = 1; n <= maxNumerator && NumeratorLength (t, n) <= maxLength; ++n)
        menu.Add (n, juce::String (n), n == t.numerator);
    return menu;
}

int SequencerToolBarLogic::DenominatorLength (const PatternTiming& t, int denominator) noexcept
{
    // Only whole bars count here, so a pattern shorter than one bar gives 0.
    const int bars = (int) ((float) t.length / t.StepsPerBar());
    return (int) (StepsPerBar (t.StepsPerQuarter(), t.numerator, denominator) * (float) bars);
}

MenuItems SequencerToolBarLogic::DenominatorMenu (const PatternTiming& t)
{
    MenuItems menu;
    for (const int d : denominators)
    {
        const int length = DenominatorLength (t, d);
        // Lengths shrink as the denominator grows: after a 0 only zeros follow, whereas one past
        // 64 may be followed by one that fits.
        if (length == 0)
            break;
        if (length <= maxLength)
            menu.Add (d, juce::String (d), d == t.denominator);
    }
    return menu;
}

int SequencerToolBarLogic::ResolutionLength (const PatternTiming& t, int resolution, int bars) noexcept
{
    const float exact = StepsPerBar (PatternTiming::StepsPerQuarter (resolution), t.numerator, t.denominator) * (float) bars;
    // The small subtraction stops float error from adding a step: 12.00005 gives 12, while 10.5
    // still gives 11.
    return std::min (maxLength, (int) std::ceil (exact - 1.0e-4f));
}

MenuItems SequencerToolBarLogic::ResolutionMenu (const PatternTiming& t)
{
    MenuItems menu;
    const int bars = (int) ((float) t.length / t.StepsPerBar());
    // The loop adds an item before testing the next one, so the first is tested here.
    if ((int) (StepsPerBar (PatternTiming::StepsPerQuarter (0), t.numerator, t.denominator) * (float) bars) > maxLength)
        return menu;
    for (int r = 0; r < resolutionCount; ++r)
    {
        menu.Add (r + 1, ResolutionText (r), r == t.resolution);
        const int next = r + 1;
        if (next >= resolutionCount
            || (int) (StepsPerBar (PatternTiming::StepsPerQuarter (next), t.numerator, t.denominator) * (float) bars) > maxLength)
            break;
    }
    return menu;
}

int SequencerToolBarLogic::BarsLength (const PatternTiming& t, int bars) noexcept
{
    const int length = (int) t.StepsPerBar() * bars;
    // At 16 steps per bar, 3 bars give 48; 5 bars would be 80 and return 0.
    return length >= 1 && length <= maxLength ? length : 0;
}

MenuItems SequencerToolBarLogic::BarsMenu (const PatternTiming& t)
{
    MenuItems menu;
    const float perBar = t.StepsPerBar();
    if ((int) perBar > maxLength)
        return menu;
    const int current = WholeBars (t);
    // Counts that make less than one step are skipped: at 0.25 steps per bar the items start at 4.
    for (int item = 1; (int) ((float) item * perBar) <= maxLength; ++item)
        if ((float) item * perBar >= 1.0f)
            menu.Add (item, juce::String (item), item == current);
    return menu;
}

MenuItems SequencerToolBarLogic::LengthMenu (int length)
{
    MenuItems menu;
    for (int n = 1; n <= maxLength; ++n)
        menu.Add (n, juce::String (n), n == length);
    return menu;
}

MenuItems SequencerToolBarLogic::BankMenu (int bank)
{
    MenuItems menu;
    // Ids are one above the zero-based bank, as for the patterns below.
    for (int b = 0; b < 4; ++b)
        menu.Add (b + 1, BankText (b), b == bank);
    return menu;
}

MenuItems SequencerToolBarLogic::PatternMenu (int pattern)
{
    MenuItems menu;
    for (int p = 0; p < 16; ++p)
        menu.Add (p + 1, PatternText (p), p == pattern);
    return menu;
}

} // namespace NORVELL_VEXEL
