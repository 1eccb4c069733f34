#pragma once

#include "SkinPalette.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace vexel_tools
{
/** Knobs, encoders and the jog wheel, one frame at a time, and film strips
    of them. A knob sweeps its pointer over 270 degrees, from 135 degrees left
    of top (frame 0) to 135 degrees right of it (last frame); the jog wheel
    turns a whole revolution over its frames. */
class KnobPainter
{
public:
    struct Look
    {
        bool valueArc = true;  // a lit arc from the start (or the centre) to the pointer
        bool bipolar = false;  // the arc grows from the top, for pan knobs
        bool ledRing = false;  // a ring of LED dots instead of the arc, for the encoders
        bool ticks = true;     // scale ticks around the skirt
    };

    static constexpr float startAngle = -2.35619449f; // radians clockwise from top
    static constexpr float endAngle = 2.35619449f;

    /** A knob at `proportion` (0..1) centred in `frame`. */
    static void DrawKnob (juce::Graphics& g, juce::Rectangle<float> frame, float proportion, const Look& look,
                          const SkinPalette& palette);

    /** The jog wheel turned by `angle` radians, centred in `frame`. */
    static void DrawJogWheel (juce::Graphics& g, juce::Rectangle<float> frame, float angle, const SkinPalette& palette);

    /** A strip of `frames` frames of width x frameHeight stacked top to bottom;
        `drawFrame` draws frame i into the area it is given. */
    static juce::Image FilmStrip (int width, int frameHeight, int frames,
                                  const std::function<void (juce::Graphics&, juce::Rectangle<float>, int)>& drawFrame);

    KnobPainter() = delete;
};

} // namespace vexel_tools
