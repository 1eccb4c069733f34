#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** Where the mixer's pieces sit: the strips in the mixer view, and each
    strip's children in the strip (a strip is 35 x 375). */
class MixerLayout
{
public:
    static constexpr int stripWidth = 35;
    static constexpr int stripHeight = 375;
    /** Strip backgrounds are drawn this far down. */
    static constexpr int backgroundTop = 14;
    static constexpr int meterTop = 241;
    static constexpr int meterHeight = 115;

    /** A strip's bounds in the mixer view (0-15 tracks, 16-17 returns, 18 master). */
    static juce::Rectangle<int> Strip (int strip) noexcept;

    static juce::Rectangle<int> NumberLabel (int w) noexcept { return { 0, -2, w, 15 }; }
    static juce::Rectangle<int> RoutingButton (int w) noexcept { return { 1, 18, w - 2, 15 }; }
    static juce::Point<int> SendKnob (int send) noexcept { return { 0, send == 0 ? 39 : 84 }; }
    static juce::Point<int> PanKnob() noexcept { return { 0, 130 }; }
    static juce::Point<int> EffectButton (int slot) noexcept { return { 1, 176 + 19 * slot }; }
    static juce::Point<int> SoloButton() noexcept { return { 1, 216 }; }
    static juce::Point<int> MuteButton() noexcept { return { 17, 216 }; }
    static juce::Rectangle<int> Fader (int w) noexcept { return { w / 2 - 2, 236, 24, 130 }; }
    static juce::Rectangle<int> Meter (int side) noexcept { return { side == 0 ? 2 : 9, meterTop, 4, meterHeight }; }
    static juce::Rectangle<int> NameLabel (int w) noexcept { return { 0, 357, w, 20 }; }

    /** The short marks over the strips: x of mark i (0-16: 15 between tracks, then two). */
    static constexpr int separatorCount = 17;
    static int SeparatorX (int i) noexcept { return i < 15 ? 41 + 38 * i : (i == 15 ? 615 : 702); }

    MixerLayout() = delete;
};

} // namespace NORVELL_VEXEL
