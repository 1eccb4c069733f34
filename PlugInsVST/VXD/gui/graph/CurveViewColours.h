#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** The colours the module panels' curve views draw with. */
namespace CurveViewColours
{
    inline const juce::Colour area { 127, 255, 212 };
    inline const juce::Colour axis { 128, 128, 128 };
    inline const juce::Colour mass { 245, 245, 220 };
} // namespace CurveViewColours

} // namespace NORVELL_VEXEL
