#pragma once

#include "VXD/gui/widgets/SwitchButtonPictures.h"

#include <juce_graphics/juce_graphics.h>

namespace vexel_test
{
/** Pictures drawn for a test: a filled rectangle, or a disc whose corners
    are transparent. */
inline juce::Image TestPicture (int width, int height, juce::Colour colour, bool disc = false)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    juce::Graphics g (picture);
    g.setColour (colour);
    if (disc)
        g.fillEllipse (0.0f, 0.0f, (float) width, (float) height);
    else
        g.fillAll();
    return picture;
}

/** The colour each of the eight switch states is drawn in, so a pixel tells which is shown. */
inline juce::Colour StateColour (int state)
{
    static const juce::Colour colours[] = { juce::Colour (10, 20, 30),  juce::Colour (40, 50, 60),   juce::Colour (70, 80, 90),
                                            juce::Colour (100, 110, 120), juce::Colour (200, 20, 20), juce::Colour (20, 200, 20),
                                            juce::Colour (20, 20, 200), juce::Colour (200, 200, 20) };
    return colours[state & 7];
}

inline NORVELL_VEXEL::SwitchButtonPictures EightStatePictures (int width, int height, bool disc = false)
{
    NORVELL_VEXEL::SwitchButtonPictures pictures;
    for (int state = 0; state < NORVELL_VEXEL::SwitchButtonPictures::count; ++state)
        pictures.pictures[(size_t) state] = TestPicture (width, height, StateColour (state), disc);
    return pictures;
}

/** A film strip whose frame n is filled with grey level 2n (alpha 255), so a pixel tells the frame. */
inline juce::Image NumberedStrip (int width, int frameHeight, int frames)
{
    juce::Image strip (juce::Image::ARGB, width, frameHeight * frames, true);
    juce::Graphics g (strip);
    for (int n = 0; n < frames; ++n)
    {
        g.setColour (juce::Colour ((juce::uint8) (2 * n), (juce::uint8) (2 * n), (juce::uint8) (2 * n)));
        g.fillRect (0, n * frameHeight, width, frameHeight);
    }
    return strip;
}

/** The frame a numbered strip's pixel shows. */
inline int FrameOfPixel (juce::Colour pixel) { return pixel.getRed() / 2; }

} // namespace vexel_test
