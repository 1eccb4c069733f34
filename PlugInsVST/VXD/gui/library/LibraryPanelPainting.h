#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** How the library's floating panels (save-as, delete) are painted alike:
    a dark outline, a pale inside and a rounded grey-to-blue glass. */
class LibraryPanelPainting
{
public:
    static void Paint (juce::Graphics& g, int width, int height);

    LibraryPanelPainting() = delete;
};

} // namespace NORVELL_VEXEL
