#pragma once

#include "resources/PictureCatalogue.h"

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** The pictures of the sequencer and song pages, which live behind the glass
    of the lower screen: step keys, track row plates with their lane grids,
    the rows' small keys and lane tools, the sequencer tool bar with its page
    keys, and the song page's plate, pattern circle keys, letter keys and
    chain cells. Drawn in the editor chrome's palette, lit in its orange. */
class ViewArt
{
public:
    static bool IsViewPicture (vexel_resources::LoosePicture picture) noexcept
    {
        return (int) picture >= (int) vexel_resources::LoosePicture::seqStepOn
               && (int) picture <= (int) vexel_resources::LoosePicture::songBarPlaceholder;
    }

    /** Draws a picture for which IsViewPicture holds into `g`, filling `area`. */
    static void Draw (juce::Graphics& g, juce::Rectangle<float> area, vexel_resources::LoosePicture picture);

    ViewArt() = delete;
};

} // namespace vexel_tools
