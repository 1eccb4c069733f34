#pragma once

#include "VXD/gui/widgets/SwitchButtonPictures.h"

#include "resources/PictureCatalogue.h"

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** The embedded pictures of the sequencer and song pages, and the button
    picture sets made of them. Each picture is decoded once (through the
    toolkit's image cache) and handed out by value. */
class ViewPictures
{
public:
    static juce::Image Get (vexel_resources::LoosePicture picture);
    /** Draws a picture stretched over `area`, unscaled (with no resampling) when it has the area's size. */
    static void Draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> area);

    /** Normal, hover and normal-on, as the rows' small toggles take them. */
    static SwitchButtonPictures PlusMinus();
    static SwitchButtonPictures EnableMotion();
    /** A lane tool: off as normal and pressed-on, hover as hover, on as pressed and normal-on. */
    static SwitchButtonPictures LaneTool (int tool);
    /** A page button: normal, hover, disabled, normal-on. */
    static SwitchButtonPictures PageButton (int page);

    ViewPictures() = delete;
};

} // namespace NORVELL_VEXEL
