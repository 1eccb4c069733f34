#pragma once

#include "SkinPalette.h"

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** The states a key picture shows. */
enum class KeyState
{
    normal,
    over,
    down,
    on,
    onOver,
    onDown,
    disabled,
    onDisabled,
};

enum class KeyIcon
{
    none,
    play,
    playPause,
    stop,
    record,
    left,
    right,
    up,
    down,
    metronome,
    connect,
};

/** What a key looks like apart from its state. */
struct KeyLook
{
    enum class Shape
    {
        rounded, // rectangular cap with rounded corners
        round,   // round cap
        tab,     // flat tab of a screen's page row
        pad,     // big rubber pad lit from below
    };

    enum class Light
    {
        none,
        strip,     // an LED bar across the top of the cap
        lensAbove, // a separate LED lens above the cap
        backlit,   // the legend and the rim glow through the cap
        ring,      // a ring of light around a round cap
    };

    Shape shape = Shape::rounded;
    Light light = Light::strip;
    juce::String legend;
    KeyIcon icon = KeyIcon::none;
    float legendHeight = 9.0f;
    /** LED colour; transparent takes the palette's. */
    juce::Colour ledColour;
    /** Help-overlay look: the legend and rim in the alternate legend colour. */
    bool overlay = false;
    /** Square edges where the key joins its neighbour in a row of keys. */
    bool joinedLeft = false;
    bool joinedRight = false;
    /** The part of the picture the key takes; empty takes the whole picture. */
    juce::Rectangle<float> area;
};

/** Draws key caps of the controller picture in each of their states:
    pressed caps sit a pixel lower and darker, hovered caps are lighter,
    lit keys glow in the skin's LED colour, disabled keys are faded. */
class KeyPainter
{
public:
    /** Draws the key filling `bounds` (its shadow and glow stay inside). */
    static void Draw (juce::Graphics& g, juce::Rectangle<float> bounds, const KeyLook& look, KeyState state,
                      const SkinPalette& palette);

    static void DrawIcon (juce::Graphics& g, KeyIcon icon, juce::Rectangle<float> area, juce::Colour colour);

    KeyPainter() = delete;
};

} // namespace vexel_tools
