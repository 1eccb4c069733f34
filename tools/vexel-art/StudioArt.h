#pragma once

#include "vexel-studio/catalogue/StudioPictures.h"

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** Draws the configuration programs' pictures: the shared about picture, and
    the full-size program's window background, its button and tab skins, the
    control editors' row bands, range panel and value knob strip, and (through
    StudioControllerArt) the controller itself. The editors' texts are orange
    and pale blue on these bands, so the bands stay dark and blue. */
class StudioArt
{
public:
    static juce::Image Draw (vexel_studio_resources::CommonPicture picture);
    static juce::Image Draw (vexel_studio_resources::StudioPicture picture);

    StudioArt() = delete;
};

} // namespace vexel_tools
