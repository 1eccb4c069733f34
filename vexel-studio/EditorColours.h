#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_STUDIO
{
/** The control editors' text colours, named once. */
struct EditorColours
{
    /** Row titles and the name row's title: pale blue. */
    static constexpr juce::uint32 title = 0xFFB2CBDF; // 178, 203, 223
    /** Values: the name, the range values, the lists' texts and arrows: orange. */
    static constexpr juce::uint32 value = 0xFFC98736; // 201, 135, 54
};

} // namespace NORVELL_STUDIO
