/*
 * Converts between knob values and pad pixels, and decides whether an engine report belongs to a
 * given slot.
 */
#include "VowelPadMapping.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
int MarkerCorner (float centre, int extent) noexcept
{
    constexpr float far = 1.0e6f; // beyond every pad, inside every int
    // The value is limited before the cast, since an out-of-range float has no defined int result.
    // X value 0.5 gives centre 67 and corner 60; NaN gives corner 0.
    const int corner = std::isfinite (centre) ? (int) std::clamp (centre, -far, far) - VowelPadMapping::markerSize / 2 : 0;
    return std::clamp (corner, 0, extent - VowelPadMapping::markerSize);
}
} // namespace

int VowelPadMapping::MarkerLeft (float valueX) noexcept { return MarkerCorner (ValueToPixelX (valueX), width); }
int VowelPadMapping::MarkerTop (float valueY) noexcept { return MarkerCorner (ValueToPixelY (valueY), height); }

float VowelPadMapping::PixelToValueX (float px) noexcept { return std::clamp ((px - 7.0f) / 121.0f, 0.0f, 1.0f); }

// The limits match y 7 and y 92, where a marker's centre is half its size from the pad's edge.
float VowelPadMapping::PixelToValueY (float py) noexcept { return std::clamp ((py + 11.0f) / 121.0f, 18.0f / 121.0f, 103.0f / 121.0f); }

bool VowelPadMapping::ReportIsFor (uint32_t addressWord, int strip, int slot) noexcept
{
    // The low byte is the track counted from 1, the next byte the slot: 0x0203 means strip 2, slot
    // 2.
    const int track = (int) (addressWord & 0xffu), index = (int) ((addressWord >> 8) & 0xffu);
    if (track != 0)
        return track - 1 == strip && index == slot;
    // Global effects: 0 / 1 the master's, 2 / 3 the returns'.
    return (strip == 16 && index - 2 == slot) || (strip == 18 && index == slot);
}

} // namespace NORVELL_VEXEL
