#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The host carries control values as signed 32-bit integers spanning the
    whole range; parameters are floats from 0 to 1. */
class HostControlValue
{
public:
    /** x × 4294967295 − 2147483648, clamped and rounded to the nearest
        integer, ties to even (independent of the FPU rounding mode). */
    static int32_t FromParameter (float value) noexcept;

    /** (v + 2147483648) × 2^-32 in double precision, stored as a float. */
    static float ToParameter (int32_t value) noexcept;
};

} // namespace NORVELL_VEXEL
