#pragma once

#include <cmath>

namespace NORVELL_VEXEL
{
/** The conversions the drum-machine kernel applies to parameter values: a
    value that is not finite counts as 0. */
namespace KernelParameterMath
{
    inline int ToInt (float value) noexcept { return std::isfinite (value) ? (int) value : 0; }
    inline int Round (float value) noexcept { return std::isfinite (value) ? (int) std::floor (value + 0.5f) : 0; }
} // namespace KernelParameterMath
} // namespace NORVELL_VEXEL
