#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The short names of the drum kinds, by kind 0 to 17 (0 none): "BD", "SD",
    "CH", "OH", "HT", "MT", "LT", "CR", "CP", "RS", "RD", "RD", "PC", "PC",
    "FX", "FX", "SY"; empty for 0 and for any other number. */
class DrumAbbreviations
{
public:
    static juce::String Get (int kind);

    DrumAbbreviations() = delete;
};

} // namespace NORVELL_VEXEL
