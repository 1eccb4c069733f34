#pragma once

#include "VXD/gui/views/common/PatternTiming.h"

#include <array>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** How the 16 buttons of a step row show the shown page: lit by the step's
    trig velocity (or its accent in accent mode), enabled within the
    pattern's length, marked at every beat of the time signature. */
class StepButtonStates
{
public:
    struct State
    {
        bool lit = false;
        bool enabled = false;
        bool beatMarker = false;
        bool operator== (const State&) const = default;
    };

    using Row = std::array<State, 16>;

    /** `bytes[i]` is the velocity (or accent) byte of step page x 16 + i. */
    static Row Compute (int page, const PatternTiming& timing, const std::array<uint8_t, 16>& bytes) noexcept;

    StepButtonStates() = delete;
};

} // namespace NORVELL_VEXEL
