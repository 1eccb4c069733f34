#pragma once

#include "resources/PictureCatalogue.h"

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** Draws the library cover flow's pictures: the screen-glass stage the
    covers stand on (an information column at the left, a lit floor under
    the covers) and the EDIT and LOAD keys in their three states. */
class CoverFlowArt
{
public:
    static bool IsCoverFlowPicture (vexel_resources::LoosePicture picture) noexcept;
    static juce::Image Draw (vexel_resources::LoosePicture picture);

    CoverFlowArt() = delete;
};

} // namespace vexel_tools
