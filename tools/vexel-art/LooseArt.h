#pragma once

#include "resources/PictureCatalogue.h"

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** Draws the pictures outside the registry, in the editor chrome's palette:
    the look and feels' scrollbars, boxes and property rows, the mixer fader
    thumbs, the dialogs' button skins and icons, the toolbar and its switch
    buttons, and the knob film strips of the mixer and the instrument view. */
class LooseArt
{
public:
    static juce::Image Draw (vexel_resources::LoosePicture picture);

    LooseArt() = delete;
};

} // namespace vexel_tools
