#pragma once

#include "catalogue/StudioPictures.h"

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_STUDIO
{
/** The program's embedded pictures, decoded through the image cache. */
class StudioImages
{
public:
    static juce::Image Get (vexel_studio_resources::StudioPicture picture);

    StudioImages() = delete;
};

} // namespace NORVELL_STUDIO
