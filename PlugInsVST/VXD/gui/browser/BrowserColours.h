/*
 * Holds the colours and corner radius shared by the browser's drawing code, as inline constants
 * with one definition across all including files. Colours are written as alpha, red, green, blue:
 * ff is opaque, while the caption's b2 is 178 of 255, about 70 percent.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL::BrowserColours
{
inline const juce::Colour background { 0xff0f1d2a };
inline const juce::Colour toggleTextOff { 0xff7aacde };
inline const juce::Colour toggleTextOn { 0xffff9900 };
inline const juce::Colour parentFolderText { 0xffbfdfff };
inline const juce::Colour parentFolderFill { 0xff1d364b };
inline const juce::Colour highlightTop { 0xff94764c };
inline const juce::Colour highlightBottom { 0xff937a56 };
inline const juce::Colour rowText { 0xffbfdfff };
inline const juce::Colour selectedRowText { 0xff0f1d2a };
/** Headings and captions of the preview panels. */
inline const juce::Colour caption { 0xb27aacde };
inline constexpr float cornerSize = 5.0f;
} // namespace NORVELL_VEXEL::BrowserColours
