#pragma once

#include "VXD/gui/widgets/SwitchButtonPictures.h"

namespace NORVELL_VEXEL
{
/** The pictures of one key of the pattern circle: its switch pictures
    (normal, hover, pressed, on) and its two blink pictures; and the hit
    rule all of them share: only where the shown picture is more than a
    quarter opaque. */
struct SelectKeyPictures
{
    static constexpr int hitAlphaThreshold = 63;

    SwitchButtonPictures states;
    juce::Image blink, blinkHover;

    static SelectKeyPictures ForBank (int bank);
    static SelectKeyPictures ForPattern (int pattern);
    static bool Hits (const juce::Image& picture, int x, int y, int width, int height);
};

} // namespace NORVELL_VEXEL
