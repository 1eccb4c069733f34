#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The two titles over the effect window's panels, by the strip it shows. */
class FxEditWindowTitles
{
public:
    static juce::String Left (int strip);
    static juce::String Right (int strip);

    FxEditWindowTitles() = delete;
};

} // namespace NORVELL_VEXEL
