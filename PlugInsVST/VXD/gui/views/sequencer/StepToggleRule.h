#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** What setting or clearing a step of a row does. On the selected drum's
    track, while the pads play (not select mode) and neither the tune nor
    the song mode is on, the click is the controller's own step key: the
    engine edits the step. Otherwise it is an undoable edit of the trig (a
    velocity of 64, or the fixed velocity when that setting is on) or, in
    accent mode, of the accent. */
class StepToggleRule
{
public:
    static constexpr int defaultVelocity = 64;
    static constexpr int padSelectMode = 1;

    /** What the row reads before it decides. */
    struct Context
    {
        int track = 0;
        int selectedDrum = -1;
        int padMode = 0;
        bool tuneMode = false;
        bool songMode = false;
        bool accentMode = false;
        bool fixedVelocityOn = false;
        float fixedVelocity = 0.0f; // velocity / 127
        int page = 0;
        uint8_t oldVelocity = 0;
        uint8_t oldAccent = 0;
    };

    struct Edit
    {
        bool stepKey = false; // the engine's step key gets the column
        int column = 0;
        int actionType = 0;   // the pattern action's type otherwise
        int step = 0;
        uint32_t newValue = 0;
        uint32_t oldValue = 0;
    };

    static bool IsStepKey (const Context& context) noexcept;
    static int NewTrigVelocity (const Context& context) noexcept;
    static Edit Decide (int column, bool on, const Context& context) noexcept;

    StepToggleRule() = delete;
};

} // namespace NORVELL_VEXEL
