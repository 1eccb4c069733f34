/*
 * Turns a drum kind into its short label; some kinds share one, so a label cannot be mapped back.
 */
#include "DrumAbbreviations.h"

namespace NORVELL_VEXEL
{
juce::String DrumAbbreviations::Get (int kind)
{
    static constexpr const char* names[18] = { "",   "BD", "SD", "CH", "OH", "HT", "MT", "LT", "CR",
                                               "CP", "RS", "RD", "RD", "PC", "PC", "FX", "FX", "SY" };
    return kind >= 0 && kind < 18 ? juce::String (names[kind]) : juce::String();
}

} // namespace NORVELL_VEXEL
