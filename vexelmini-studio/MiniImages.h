#pragma once

#include "catalogue/MiniPictures.h"

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_MINI
{
/** The program's embedded pictures, decoded through the image cache. */
class MiniImages
{
public:
    static juce::Image Get (vexel_studio_resources::MiniPicture picture);

    MiniImages() = delete;
};

} // namespace NORVELL_MINI
