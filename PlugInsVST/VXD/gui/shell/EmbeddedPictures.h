#pragma once

#include "resources/PictureCatalogue.h"

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** The embedded pictures outside the image registry (look and feels,
    dialogs, toolbar, knob strips), decoded through the toolkit's image cache
    so each is decoded once however many objects hold it. */
class EmbeddedPictures
{
public:
    /** The decoded picture; an invalid image when the file is missing or cannot be decoded. */
    static juce::Image Load (vexel_resources::LoosePicture picture);

    EmbeddedPictures() = delete;
};

} // namespace NORVELL_VEXEL
