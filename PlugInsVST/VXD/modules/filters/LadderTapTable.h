#pragma once

namespace NORVELL_VEXEL
{
/** How a ladder filter's output mixes its saturated input and its four stage
    outputs: one row of five factors per filter type. The stereo filters'
    handlers store the types 0 (two-pole low-pass), 2 and 4 (two-pole high-pass). */
class LadderTapTable
{
public:
    static constexpr int typeCount = 8;
    static constexpr int tapCount = 5;
    /** Factors of (saturated input, stage 1, stage 2, stage 3, stage 4) per type. */
    static const float rows[typeCount][tapCount];

    /** The row of a type; a type outside 0..7 (a state word written from outside
        the handlers) reads row 0 rather than leaving the table. */
    static const float* GetRow (int type) noexcept;

    LadderTapTable() = delete;
};

} // namespace NORVELL_VEXEL
