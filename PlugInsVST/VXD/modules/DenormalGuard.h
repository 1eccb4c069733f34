#pragma once

namespace NORVELL_VEXEL
{
/** x + 1e-25 - 1e-25 in single precision: a value far below 1e-25 (a denormal
    on its way to zero) comes out as exactly 0, anything audible unchanged.
    Used where a value is written back into a recursive state. Relies on the
    build keeping float arithmetic as written (no fast-math, no contraction). */
inline float DenormalGuard (float x) noexcept
{
    constexpr float guard = 1e-25f;
    return x + guard - guard;
}

} // namespace NORVELL_VEXEL
