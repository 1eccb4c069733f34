#pragma once

#include "resources/PictureCatalogue.h"

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** Draws the instrument edit view's pictures: the screens behind an analog
    and a physical-model instrument (a dark LCD glass with its graticule and
    the engraved sections of the knobs), and the sample layers' small keys:
    the digits 1 to 6, the reverse arrow and the clear cross. */
class InstrumentArt
{
public:
    static bool Draws (vexel_resources::LoosePicture picture) noexcept;
    static void Draw (vexel_resources::LoosePicture picture, juce::Graphics& g, juce::Rectangle<float> area);

    InstrumentArt() = delete;
};

} // namespace vexel_tools
