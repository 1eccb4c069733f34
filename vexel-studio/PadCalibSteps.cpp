/*
 * Fits three squares into the strip and paints them for the current step, working the layout out
 * anew on each paint.
 */
#include "PadCalibSteps.h"

namespace NORVELL_STUDIO
{
PadCalibSteps::Squares PadCalibSteps::Layout (int width, int height) noexcept
{
    Squares squares;
    // Three squares and two half-square gaps span four sizes. A strip of 82 x 20 gives min (80 /
    // 4, 18) = 18 and left edges 5, 32 and 59.
    squares.size = juce::jmax (0, juce::jmin ((width - 2) / 4, height - 2));
    float x = (float) (width / 2 - 2 * squares.size);
    for (auto& left : squares.x)
    {
        left = (int) x;
        x = (float) left + 1.5f * (float) squares.size;
    }
    return squares;
}

void PadCalibSteps::SetStep (int newStep)
{
    // The clamp matters because paint uses the step as an index into the three edges.
    step = (uint8_t) juce::jlimit (0, 2, newStep);
    repaint();
}

void PadCalibSteps::paint (juce::Graphics& g)
{
    const Squares squares = Layout (getWidth(), getHeight());
    const int s = squares.size;
    const auto square = [&] (juce::Rectangle<int> area, juce::uint32 colour) {
        g.setColour (juce::Colour (colour));
        g.fillRect (area);
        g.setColour (juce::Colours::black);
        g.drawRect (area, 1);
    };
    for (const int x : squares.x)
        square ({ x + 1, squares.y + 1, s - 2, s - 2 }, emptyColour);
    for (int done = 0; done < step; ++done)
        square ({ squares.x[(size_t) done] + 1, squares.y + 1, s - 2, s - 2 }, doneColour);
    // Drawn last, one pixel larger on each side, so it covers the dark square already there.
    square ({ squares.x[step], squares.y, s, s }, currentColour);
}

} // namespace NORVELL_STUDIO
