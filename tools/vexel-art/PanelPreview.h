#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace vexel_tools
{
/** A review picture of the full-size controller as the editor shows it in a
    skin: the body with its keys, pads, knobs, encoders and jog wheel placed
    where the panel's sections lay them out, each picture found through the
    registry's fallback (so a skin without its own keys shows skin 0's). */
class PanelPreview
{
public:
    /** The picture of (the drawn model, id, skin) after fallback; invalid when none. */
    using Lookup = std::function<juce::Image (int id, int skin)>;

    static juce::Image Render (int skin, const Lookup& lookup, const juce::Image& knobStrip);

    /** Draws `picture` at (x, y) when it is valid. */
    static void Put (juce::Graphics& g, const juce::Image& picture, int x, int y);
    /** Frame `frame` of a strip of `frames` frames; invalid for an invalid strip. */
    static juce::Image Frame (const juce::Image& strip, int frames, int frame);

    PanelPreview() = delete;
};

} // namespace vexel_tools
