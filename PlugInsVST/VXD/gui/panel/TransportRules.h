#pragma once

#include "VXD/gui/views/common/MenuItems.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace NORVELL_VEXEL
{
/** The transport section's decisions: what play/pause writes, which keys a
    transport state lights, the record key's quantise menu, and where the
    keys and the record caption go on each model (0 full-size, 1 small). */
class TransportRules
{
public:
    enum State
    {
        stopped = 0,
        playing = 1,
        paused = 2
    };

    /** Start or resume from any state but playing, which pauses. */
    static float PlayPauseWrite (float transport) noexcept { return (int) transport == playing ? (float) paused : (float) playing; }

    struct Keys
    {
        bool stopOn;
        /** Empty: the play/pause key keeps its state (paused). */
        std::optional<bool> playOn;
    };
    static Keys KeysFor (int state) noexcept;

    enum MenuItem
    {
        quantised = 1,
        unquantised = 2
    };
    static MenuItems RecordMenu (float quantise);
    /** The quantise value a choice writes; nothing for the ticked item or a dismissal. */
    static std::optional<float> RecordMenuWrite (int item, float quantise) noexcept;

    static juce::Point<int> RecordAt (int model) noexcept { return model == 1 ? juce::Point<int> (52, 0) : juce::Point<int> (64, 12); }
    static juce::Point<int> StopAt (int model) noexcept { return model == 1 ? juce::Point<int> (119, 0) : juce::Point<int> (113, 12); }
    static juce::Point<int> PlayPauseAt (int model) noexcept { return model == 1 ? juce::Point<int> (178, 0) : juce::Point<int> (162, 12); }
    static juce::Point<int> RecordCaptionAt (int model) noexcept { return model == 1 ? juce::Point<int> (-22, 49) : juce::Point<int> (-12, -6); }
    static constexpr const char* recordCaption = "RecQ/UnQ";

    TransportRules() = delete;
};

} // namespace NORVELL_VEXEL
