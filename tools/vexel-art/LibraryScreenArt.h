#pragma once

#include "resources/PictureCatalogue.h"

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** Draws the library screen's pictures: the two halves' screen
    backgrounds with their sunk wells for the picture, the lists and the
    kit, the list rows, the render mark, the captioned keys, the power
    switches, the numbered drum keys and the kit icon. */
class LibraryScreenArt
{
public:
    static bool IsLibraryPicture (vexel_resources::LoosePicture picture) noexcept;
    static juce::Image Draw (vexel_resources::LoosePicture picture);

    LibraryScreenArt() = delete;
};

} // namespace vexel_tools
