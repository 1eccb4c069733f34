#pragma once

#include <cmath>
#include <optional>

namespace NORVELL_VEXEL
{
/** The song chain position a panel key writes at, from parameter 3145: the
    chain holds 64 bars, and a position outside them is written nowhere
    (never wrapped onto another bar). */
class SongChainPosition
{
public:
    static constexpr int positions = 64;

    static std::optional<int> From (float songPosition) noexcept
    {
        if (! std::isfinite (songPosition) || songPosition < 0.0f || songPosition >= (float) positions)
            return std::nullopt;
        return (int) songPosition;
    }

    SongChainPosition() = delete;
};

} // namespace NORVELL_VEXEL
