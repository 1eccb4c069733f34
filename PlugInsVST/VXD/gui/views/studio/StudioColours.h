/*
 * Defines the page's opaque colours, given as red, green and blue, and its label height as inline
 * constants, one shared instance program-wide.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** The studio page's screen colours. */
namespace StudioColours
{
inline const juce::Colour highlight { 122, 172, 222 };
inline const juce::Colour lit { 191, 223, 255 };
inline const juce::Colour orange { 255, 153, 0 };
inline const juce::Colour separator { 93, 119, 136 };
inline const juce::Colour padBar { 36, 47, 87 };
inline constexpr float labelFontHeight = 12.0f;
} // namespace StudioColours

} // namespace NORVELL_VEXEL
