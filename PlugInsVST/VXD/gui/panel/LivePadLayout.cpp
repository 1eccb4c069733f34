/*
 * Holds the pixel positions, picture ids and light numbers of the live pad section as fixed
 * tables. Model 1 selects the small layout and any other value the full-size one, so an unknown
 * model still gets a usable layout.
 */
#include "LivePadLayout.h"

namespace NORVELL_VEXEL
{
juce::Point<int> LivePadLayout::KeyAt (int model, int key, bool overlay) noexcept
{
    static constexpr juce::Point<int> full[] = { { 192, 12 }, { 193, 43 }, { 191, 70 } };
    static constexpr juce::Point<int> fullOverlay[] = { { 185, 20 }, { 185, 45 }, { 185, 71 } };
    static constexpr juce::Point<int> small[] = { { 227, 14 }, { 227, 52 }, { 227, 90 }, { 291, 14 }, { 291, 52 }, { 291, 90 } };
    static constexpr juce::Point<int> smallOverlay[] = { { 216, 22 }, { 240, 22 }, { 264, 22 } };
    // ModeCount also bounds the tables: three keys for the full-size model, six for the small one.
    if (key < 0 || key >= ModeCount (model))
        return {};
    // With the overlay on, the small model moves keys 0-2 into one row, while keys 3-5 keep their
    // usual places.
    if (model == 1)
        return overlay && key < 3 ? smallOverlay[key] : small[key];
    return overlay ? fullOverlay[key] : full[key];
}

juce::Rectangle<int> LivePadLayout::PadBounds (int model) noexcept
{
    return model == 1 ? juce::Rectangle<int> (43, 20, 169, 102) : juce::Rectangle<int> (43, 20, 129, 76);
}

LivePadLayout::LabelFrame LivePadLayout::Frame (int model) noexcept
{
    return model == 1 ? LabelFrame { 45, 165, 20, 100 } : LabelFrame { 45, 126, 22, 72 };
}

int LivePadLayout::KeyPictureBase (int key, bool overlay) noexcept
{
    static constexpr int plain[] = { 205, 260, 245, 320, 325, 330 };
    static constexpr int withOverlay[] = { 210, 265, 250, 320, 325, 330 };
    if (key < 0 || key >= 6)
        return -1;
    return overlay ? withOverlay[key] : plain[key];
}

int LivePadLayout::KeyOfLight (int light) noexcept
{
    if (light >= 41 && light <= 43)
        return light - 41;
    // The second group of lights continues the key numbers: light 93 shows key 4.
    if (light >= 92 && light <= 94)
        return light - 92 + 3;
    return -1;
}

} // namespace NORVELL_VEXEL
