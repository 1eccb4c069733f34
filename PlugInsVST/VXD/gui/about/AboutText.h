#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** What the about box says and how its credits move, without a display. */
class AboutText
{
public:
    /** The credits scroll 10 pixels a second, a second ahead of the clock. */
    static constexpr int millisecondsPerPixel = 100;
    static constexpr int leadMs = 1000;
    /** The rendered credits start this far down, so they scroll in from below. */
    static constexpr int creditsTop = 180;
    static constexpr int creditsLeft = 300;
    static constexpr float pulseStep = 0.025f;

    struct Controller
    {
        /** The link's state: 1 or 3 mean a controller is connected. */
        int state = 0;
        std::array<float, 4> firmware {};
    };

    /** The version lines; the controller's firmware is added while one is connected. */
    static juce::String Information (const Controller& controller);
    /** The credits, line by line. */
    static juce::StringArray CreditLines();

    /** The scroll offset `elapsedMs` after showing, wrapped at `heightLimit`. */
    static int ScrollOffset (int componentHeight, int64_t elapsedMs, int heightLimit) noexcept;
    /** The pulse after one tick: down by 0.025, back to 1 at 0 or below. */
    static float NextPulse (float pulse) noexcept;
    /** The firmware number as shown: truncated, its low 8 bits. */
    static int FirmwareByte (float value) noexcept { return (int) value & 0xff; }

    AboutText() = delete;
};

} // namespace NORVELL_VEXEL
