#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** Where the vocal filter's values sit on its 135 x 99 pad (a mapped pixel
    is the centre of the dot or of a vowel marker), and which engine report
    belongs to a pad's slot. */
class VowelPadMapping
{
public:
    static constexpr int width = 135, height = 99;
    static constexpr int markerSize = 14;
    static constexpr int currentXKnob = 3, currentYKnob = 4;
    static constexpr int reportKind = 25;

    static float ValueToPixelX (float v) noexcept { return 120.0f * v + 7.0f; }
    static float ValueToPixelY (float v) noexcept { return 120.0f * v - 11.0f; }
    static float PixelToValueX (float px) noexcept;
    static float PixelToValueY (float py) noexcept;
    /** The top-left corner of a vowel marker placed at these values, kept
        inside the pad: a value the pad cannot reach still shows its marker whole. */
    static int MarkerLeft (float valueX) noexcept;
    static int MarkerTop (float valueY) noexcept;

    /** True when a position report (its word 1) is for the pad bound to (strip, slot). */
    static bool ReportIsFor (uint32_t addressWord, int strip, int slot) noexcept;

    VowelPadMapping() = delete;
};

} // namespace NORVELL_VEXEL
