#pragma once

#include "resources/PictureCatalogue.h"

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** Draws the picture of one key of the image registry at its catalogue size:
    controller bodies, screen frames, backgrounds, keys in each state, the
    encoder and jog wheel strips. RGB for the opaque formats, ARGB otherwise. */
class RegistryArt
{
public:
    static juce::Image Draw (const vexel_resources::RegistryPictureSpec& spec);

    RegistryArt() = delete;
};

} // namespace vexel_tools
