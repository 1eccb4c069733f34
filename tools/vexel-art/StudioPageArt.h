#pragma once

#include "resources/PictureCatalogue.h"

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** Draws the studio page's pictures: the default drum icons in both sizes
    (a pictogram of the drum on a small lit plate), the drum strips'
    screen backgrounds, their select key, the fold keys of the columns, the
    Techno Box's pad grid and the fifth skin's studio picture. */
class StudioPageArt
{
public:
    static bool IsStudioPicture (vexel_resources::LoosePicture picture) noexcept;
    static juce::Image Draw (vexel_resources::LoosePicture picture);

    StudioPageArt() = delete;
};

} // namespace vexel_tools
