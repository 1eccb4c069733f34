#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** The row pictures of one library list, held by value: the row
    backgrounds (normal, current, selected), the last row's own three when
    it has them, and the separator drawn under every row but the last. A
    picture not given stays invalid. */
struct LibraryListPictures
{
    juce::Image separator;
    juce::Image normal, current, selected;
    juce::Image lastNormal, lastCurrent, lastSelected;
};

} // namespace NORVELL_VEXEL
