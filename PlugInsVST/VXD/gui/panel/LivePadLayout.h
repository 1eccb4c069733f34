#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** Where the live pad section puts its mode keys (53 x 43) and its pad on
    each model (0 full-size, 1 small), with the help overlay off and on, the
    area the pad's labels frame, the section's key pictures and the lights
    that show its keys. */
class LivePadLayout
{
public:
    static constexpr int keyWidth = 53, keyHeight = 43;

    static int ModeCount (int model) noexcept { return model == 1 ? 6 : 3; }
    static juce::Point<int> KeyAt (int model, int key, bool overlay) noexcept;
    static juce::Rectangle<int> PadBounds (int model) noexcept;

    struct LabelFrame
    {
        int x, width, y, height;
    };
    static LabelFrame Frame (int model) noexcept;

    /** The registry id of a key's "on" picture (normal +3, over +2, down +4, on-down +1). */
    static int KeyPictureBase (int key, bool overlay) noexcept;
    /** The key a light shows, or -1. */
    static int KeyOfLight (int light) noexcept;

    LivePadLayout() = delete;
};

} // namespace NORVELL_VEXEL
