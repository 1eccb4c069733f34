#include "MiniPanelPreview.h"

#include "resources/PictureCatalogue.h"

namespace vexel_tools
{
juce::Image MiniPanelPreview::Render (const PanelPreview::Lookup& lookup)
{
    constexpr int skin = 0, pictureX = 11, pictureY = 8;
    juce::Image preview (juce::Image::ARGB, 888 - pictureX, 559 - pictureY, true);
    juce::Graphics g (preview);
    g.setOpacity (1.0f);
    // Every place below is the panel's own (a section's origin plus the child's
    // place in it), drawn less the picture's origin.
    const auto at = [&] (const juce::Image& picture, int x, int y) { PanelPreview::Put (g, picture, x - pictureX, y - pictureY); };
    const auto put = [&] (int id, int x, int y) { at (lookup (id, skin), x, y); };
    put (1, pictureX, pictureY);

    const int frames = vexel_resources::knobFrameCount;
    const juce::Image encoder = lookup (26, skin);
    const auto encoderAt = [&] (int frame, int x, int y) { at (PanelPreview::Frame (encoder, frames, frame), x, y); };
    // shuffle and main volume encoders
    encoderAt (23, 345, 37);
    encoderAt (49, 543, 37);
    // main section at (11, 0): the tempo knob, and the transport at (0, 50) in it with record, stop (lit) and play
    encoderAt (19, 11 + 269, 37);
    put (238, 11 + 52, 50);
    put (275, 11 + 119, 50);
    put (233, 11 + 178, 50);
    // About badge, scaled into its button with its proportions
    if (const juce::Image badge = lookup (0, skin); badge.isValid())
        g.drawImageWithin (badge, 387 - pictureX, 24 - pictureY, 145, 62, juce::RectanglePlacement::centred);
    // live pad section at (244, 100): filter (lit), slicer and roller keys, then the three mode keys beside them
    put (205, 244 + 227, 100 + 14);
    put (263, 244 + 227, 100 + 52);
    put (248, 244 + 227, 100 + 90);
    put (323, 244 + 291, 100 + 14);
    put (328, 244 + 291, 100 + 52);
    put (333, 244 + 291, 100 + 90);
    // pattern recall section at (732, 102): only its recall key
    put (183, 732, 102);
    // the jog wheel and its three mode keys, all at one place; "Instr" is on
    at (PanelPreview::Frame (lookup (27, skin), vexel_resources::jogFrameCount, 1), 631, 121);
    put (287, 610, 195);
    put (289, 610, 195);
    put (292, 610, 195);
    // sequencer section at (0, 259): copy and erase, the page lamps (the first lit), page keys, accent, the loop knobs and switch
    put (318, 309, 259 + 4);
    put (198, 309, 259 + 37);
    for (int i = 0; i < 4; ++i)
        put (i == 0 ? 78 : 79, 398 + 28 * i, 259 + 21);
    put (243, 407, 259 + 41);
    put (203, 456, 259 + 41);
    put (193, 524, 259 + 37);
    encoderAt (4, 591, 259 + 6);
    put (223, 652, 259 + 41);
    encoderAt (4, 706, 259 + 6);
    // the step keys' modes at (63, 271): bank, pattern, step (lit) and tune
    put (303, 63 + 1, 271);
    put (298, 63 + 50, 271);
    put (308, 63 + 99, 271);
    put (310, 63 + 148, 271);
    // step strip at (56, 341): sixteen keys 49 apart from (8, 14), unlit, each cut to its key's 47 x 54
    if (const juce::Image key = lookup (21, skin); key.isValid())
        for (int i = 0; i < 16; ++i)
            at (key.getClippedImage ({ 0, 0, 47, 54 }), 56 + 8 + 49 * i, 341 + 14);
    // instrument select section at (0, 0): the pad-mode keys, the knob column at (775, 68) (its name keys
    // show only their text), the pads and their lights
    put (258, 48, 145);
    put (188, 113, 144);
    put (228, 162, 144);
    put (273, 211, 144);
    for (int k = 0; k < 3; ++k)
        encoderAt (k == 1 ? 2 : 32, 775 + 18, 68 + 92 * k);
    for (int i = 0; i < 8; ++i)
    {
        put (31, 63 + 98 * i, 423);
        put (i == 0 ? 78 : 79, 96 + 98 * i, 530);
    }
    return preview;
}

} // namespace vexel_tools
