#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** The full-size controller as the configuration program shows it (600 x 458):
    the whole unit in the default skin, every key, knob, pad and the touch
    surface drawn at the box the program lays its transparent button over
    (vexel-studio/catalogue/ControllerLayout), with the panel's legends. */
class StudioControllerArt
{
public:
    static juce::Image Draw();

    StudioControllerArt() = delete;
};

} // namespace vexel_tools
