#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace NORVELL_VEXEL
{
/** What the main section's tempo knob and TAP key write, and where the
    section's keys and captions go on each model (0 full-size, 1 small). */
class MainSectionRules
{
public:
    struct Write
    {
        int id;
        float value;
        bool notify;
    };

    /** Knob turned to `value` from `last`: in shift mode it nudges the tempo
        by 0.24 x the movement, otherwise it sets the tempo. */
    static Write KnobTurned (float value, float last, float shiftMode, float nudge) noexcept;
    /** TAP: toggles the metronome in shift mode, otherwise taps the tempo. */
    static Write TapClicked (float shiftMode, float metronome) noexcept;
    static bool IsShift (float shiftMode) noexcept { return (int) shiftMode == 1; }

    static constexpr float nudgeScale = 0.24f;
    static constexpr double knobStep = 0.0001;

    static juce::Rectangle<int> TransportBounds (int model) noexcept;
    /** Empty on the small model, which hides the key. */
    static juce::Rectangle<int> TapBounds (int model) noexcept;
    static juce::Point<int> TempoKnobAt (int model) noexcept;

    struct Caption
    {
        const char* text;
        int x, y;
        juce::Colour colour;
    };
    static Caption TempoCaption (int model) noexcept;
    /** Only the full-size model shows the TAP key and its caption. */
    static std::optional<Caption> TapCaption (int model) noexcept;

    MainSectionRules() = delete;
};

} // namespace NORVELL_VEXEL
