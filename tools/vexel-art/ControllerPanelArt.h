#pragma once

#include "SkinPalette.h"

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** The body of the controller picture (registry ids 1 and 2): the plate with
    its cheeks and screws, the sunk sections, wells, screen window and touch
    surface, and the silk-screened legends, laid out where the panel's
    sections place their keys. The help-overlay version (id 2) adds the help
    texts and draws the section outlines in the alternate legend colour. */
class ControllerPanelArt
{
public:
    static juce::Image Draw (int width, int height, bool mini, bool overlay, const SkinPalette& palette, uint32_t seed);

    ControllerPanelArt() = delete;
};

} // namespace vexel_tools
