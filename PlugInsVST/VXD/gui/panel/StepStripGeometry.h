#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace NORVELL_VEXEL
{
/** Where the panel's step strip puts its sixteen keys and which key an x
    names: keys from x 8 at the strip's own pitch (39 pixels on the
    full-size controller, 49 on the small panel), 14 pixels down, 47 x 54.
    The key under an x is found from this origin and pitch, never from the
    sequencer page's 40-pixel columns, so a click on key i is step i. */
class StepStripGeometry
{
public:
    static constexpr int keyCount = 16;
    static constexpr float originX = 8.0f;
    static constexpr int keyTop = 14;
    static constexpr int keyWidth = 47;
    static constexpr int keyHeight = 54;
    static constexpr float fullSizePitch = 39.0f;
    static constexpr float smallPitch = 47.0f;
    /** The small panel spreads its keys wider than the strip's own default. */
    static constexpr float smallPanelPitch = 49.0f;

    static float DefaultPitch (int model) noexcept { return model == 1 ? smallPitch : fullSizePitch; }
    static juce::Rectangle<int> KeyBounds (int key, float pitch) noexcept
    {
        return { juce::roundToInt (originX + (float) key * pitch), keyTop, keyWidth, keyHeight };
    }
    /** The key under x (strip coordinates), clamped into the strip. */
    static int KeyAt (float x, float pitch) noexcept
    {
        if (pitch <= 0.0f)
            return 0;
        return juce::jlimit (0, keyCount - 1, (int) std::floor ((x - originX) / pitch));
    }
    /** Where a small-model caption text goes over key i. */
    static juce::Rectangle<float> CaptionBox (int key, float pitch) noexcept
    {
        return { 16.0f + (float) key * pitch, 34.0f, 22.0f, 20.0f };
    }

    StepStripGeometry() = delete;
};

} // namespace NORVELL_VEXEL
