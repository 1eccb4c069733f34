#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** The small controller's top panel as its configuration program shows it
    (1020 x 617): every key, knob, pad and the touch surface drawn at the box
    the program lays its transparent button over
    (vexelmini-studio/catalogue/MiniLayout), with the panel's legends. */
class MiniControllerArt
{
public:
    static juce::Image Draw();

    MiniControllerArt() = delete;
};

} // namespace vexel_tools
