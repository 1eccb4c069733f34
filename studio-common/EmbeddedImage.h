#pragma once

#include "resources/EmbeddedResources.h"

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_STUDIO
{
/** A picture embedded in a program, decoded once through the toolkit's image
    cache (which hands the same image out by value); invalid for a missing file. */
class EmbeddedImage
{
public:
    static juce::Image Load (const vexel_resources::EmbeddedFile& file);

    EmbeddedImage() = delete;
};

} // namespace NORVELL_STUDIO
