#include "PanelPreview.h"

#include "resources/PictureCatalogue.h"

namespace vexel_tools
{
void PanelPreview::Put (juce::Graphics& g, const juce::Image& picture, int x, int y)
{
    if (picture.isValid())
        g.drawImageAt (picture, x, y);
}

juce::Image PanelPreview::Frame (const juce::Image& strip, int frames, int frame)
{
    if (! strip.isValid())
        return {};
    const int h = strip.getHeight() / frames;
    return strip.getClippedImage ({ 0, frame * h, strip.getWidth(), h });
}

juce::Image PanelPreview::Render (int skin, const Lookup& lookup, const juce::Image& knobStrip)
{
    // Positions are the panel's layout less the picture's origin (11, 8).
    juce::Image preview (juce::Image::ARGB, 878, 649, true);
    juce::Graphics g (preview);
    g.setOpacity (1.0f);
    Put (g, lookup (1, skin), 0, 0);

    // step row: every fourth step lit, the play position on step 6
    for (int i = 0; i < 16; ++i)
        Put (g, lookup (i == 5 ? 18 : (i % 4 == 0 ? 20 : 21), skin), 69 + 8 + 39 * i, 20 + 14);
    // encoders: swing, volume, tempo, the loop knobs and the six sound encoders
    const juce::Image encoder = lookup (26, skin);
    const int frames = vexel_resources::knobFrameCount;
    Put (g, Frame (encoder, frames, 20), 710, 34);
    Put (g, Frame (encoder, frames, 52), 765, 34);
    Put (g, Frame (encoder, frames, 32), 288, 91);
    Put (g, Frame (encoder, frames, 10), 439, 91);
    Put (g, Frame (encoder, frames, 44), 527, 91);
    for (int i = 0; i < 6; ++i)
        Put (g, Frame (encoder, frames, 8 + 11 * i), 280 + 47 * i, 272);
    // main and sequencer sections
    Put (g, lookup (238, skin), 77, 91);  // record
    Put (g, lookup (275, skin), 126, 91); // stop, lit
    Put (g, lookup (233, skin), 175, 91); // play
    Put (g, lookup (283, skin), 233, 91); // TAP
    Put (g, lookup (243, skin), 349, 83);
    Put (g, lookup (203, skin), 389, 83);
    Put (g, lookup (190, skin), 349, 114); // accent, lit
    Put (g, lookup (198, skin), 389, 114);
    Put (g, lookup (223, skin), 488, 107);
    // live pad keys: the section at (53, 161), its keys at (192, 12), (193, 43) and (191, 70)
    Put (g, lookup (205, skin), 234, 165);
    Put (g, lookup (263, skin), 235, 196);
    Put (g, lookup (248, skin), 233, 223);
    // pattern section: recall, banks, the ring, the jog wheel and its mode rings
    Put (g, lookup (183, skin), 611, 101);
    const int bankX[4] = { 4, -2, -2, 4 }, bankY[4] = { 43, 77, 114, 143 };
    for (int b = 0; b < 4; ++b)
        Put (g, lookup ((b == 0 ? 160 : 162) + 5 * b, skin), 575 + bankX[b], 94 + bankY[b]);
    const int px[16] = { 123, 157, 183, 203, 213, 203, 183, 157, 122, 85, 56, 40, 37, 40, 56, 85 };
    const int py[16] = { 6, 9, 25, 54, 92, 126, 152, 172, 182, 172, 152, 126, 91, 54, 25, 9 };
    for (int p = 0; p < 16; ++p)
    {
        const int base = p <= 8 ? 115 + 5 * p : 80 + 5 * (p - 9);
        Put (g, lookup (p == 2 ? base : base + 2, skin), 575 + px[p], 94 + py[p] + 2);
    }
    Put (g, Frame (lookup (27, skin), vexel_resources::jogFrameCount, 3), 676, 166);
    Put (g, lookup (287, skin), 660, 142);
    // about badge under the screen, scaled into its button with its proportions
    if (const juce::Image badge = lookup (0, skin); badge.isValid())
        g.drawImageWithin (badge, 333, 238, 200, 37, juce::RectanglePlacement::centred);
    // instrument section: mode keys, knob columns with their labels and lights, pads
    Put (g, lookup (258, skin), 77, 286);
    Put (g, lookup (185, skin), 129, 286);
    Put (g, lookup (228, skin), 168, 286);
    Put (g, lookup (273, skin), 207, 286);
    for (int i = 0; i < 8; ++i)
    {
        for (int k = 0; k < 3; ++k)
        {
            Put (g, Frame (knobStrip, frames, (i * 7 + k * 19) % frames), 79 + 96 * i, 341 + 54 * k);
            Put (g, lookup (335 + k, skin), 61 + 96 * i, 384 + 54 * k);
        }
        Put (g, lookup (i == 1 ? 78 : 79, skin), 132 + 96 * i, 344);
        Put (g, lookup (i == 1 ? 28 : 31, skin), 59 + 96 * i, 509);
    }
    return preview;
}

} // namespace vexel_tools
