#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** What the toolbar reads out of the messages it hears: which screen button
    a slide lights, and the master's levels and the TAP light in the
    kernel's events. */
class ToolbarEvents
{
public:
    enum ScreenButton
    {
        none = -1,
        top = 0,
        center = 1,
        bottom = 2
    };

    static constexpr int tapLight = 49;
    static constexpr int sendClockMode = 2;
    static constexpr int levelWords = 11;

    /** The button a slide of (screen, open) lights; none for another screen. */
    static ScreenButton LitBySlide (int screen, int open) noexcept;
    /** The master's left and right levels (dB) of a meter event's words
        (header first); false for an event too short to hold them. */
    static bool MasterLevels (const uint32_t* words, int wordCount, int8_t& left, int8_t& right) noexcept;
    /** Whether a light event flashes the clock-out lamp: the TAP light, while the clock is sent. */
    static bool FlashesClockOut (uint32_t header, float clockMode) noexcept;

    ToolbarEvents() = delete;
};

} // namespace NORVELL_VEXEL
