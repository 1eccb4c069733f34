#pragma once

#include "SkinPalette.h"

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** The registry's pictures around and behind the screens: the screen bezels
    (ids 7 to 9), the instrument edit view's background (10), the studio
    page backgrounds (11 to 16), the about box background (17) and the About
    badge of the controller picture (0). */
class ScreenArt
{
public:
    static juce::Image AboutBadge (int width, int height, int skin, bool mini);
    static juce::Image Frame (int width, int height, int id, const SkinPalette& palette, uint32_t seed);
    static juce::Image EditBackground (int width, int height, const SkinPalette& palette, uint32_t seed);
    static juce::Image StudioBackground (int width, int height, int id, const SkinPalette& palette, uint32_t seed);
    static juce::Image AboutBackground (int width, int height, const SkinPalette& palette, uint32_t seed, bool opaque);

    ScreenArt() = delete;
};

} // namespace vexel_tools
