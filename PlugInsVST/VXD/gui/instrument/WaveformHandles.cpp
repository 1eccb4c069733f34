/*
 * Keeps four handle positions as fractions of the usable width, in screen order, and turns them
 * into sample markers and back. SetMarkers mirrors incoming markers when reversed, Drag moves a
 * line's two handles together and notes them, and Reported mirrors back what was noted. The
 * direction has to be set before the markers, since SetMarkers reads it.
 */
#include "WaveformHandles.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
// Infinite and NaN values become 0, which for the end d means the whole sample.
float Fraction (float value) noexcept { return std::isfinite (value) ? std::clamp (value, 0.0f, 1.0f) : 0.0f; }
} // namespace

void WaveformHandles::Reset() noexcept
{
    positions = { 0.0f, 0.0f, 1.0f, 1.0f };
    moved = {};
}

void WaveformHandles::SetMarkers (float a, float b, float c, float d) noexcept
{
    a = Fraction (a);
    b = std::max (a, Fraction (b));
    c = Fraction (c);
    d = Fraction (d);
    float end = 1.0f;
    if (d == 0.0f)
        d = 1.0f;
    else
        end = std::min (c, d);
    // Markers 0.1, 0.2, 0.7, 0.9 become positions 0.1, 0.3, 0.8, 0.9 when reversed.
    if (! reversed)
        positions = { a, b, end, d };
    else
        positions = { 1.0f - d, 1.0f - end, 1.0f - b, 1.0f - a };
}

int WaveformHandles::HandleAt (int x, int width) const noexcept
{
    const float usable = (float) (width - 2 * margin);
    int found = none;
    for (int k = 0; k < handleCount; ++k)
    {
        const float left = usable * positions[(size_t) k];
        if ((float) x > left && (float) x < left + 2.0f * margin)
            found = k;
    }
    return found;
}

bool WaveformHandles::Drag (int handle, int x, int width) noexcept
{
    moved = {};
    if (handle < 0 || handle >= handleCount)
        return false;
    const float usable = (float) (width - 2 * margin);
    if (usable <= 0.0f)
        return false;
    const float e = positions[(size_t) handle];
    const float clampedX = x < 0 ? 0.0f : (x > width ? usable : (float) x);
    float p = clampedX / usable;
    // One handle's width: at width 208 it is 8 / 200 = 0.04, so the start line stops at 0.96 and
    // the end line at 0.04.
    const float gap = 2.0f * margin / usable;
    if ((float) x / usable < e)
    {
        if ((handle >= 2 && p < gap) || (handle == 1 && p < 0.0f))
            return false;
    }
    else if ((handle <= 1 && p > 1.0f - gap) || (handle == 2 && p > 1.0f))
        return false;
    p = std::clamp (p, 0.0f, 1.0f);
    if ((handle <= 1 && p >= positions[2]) || (handle >= 2 && p <= positions[0]))
        return false;
    positions[(size_t) handle] = p;
    positions[(size_t) Partner (handle)] = p;
    moved[(size_t) handle] = moved[(size_t) Partner (handle)] = true;
    return true;
}

bool WaveformHandles::AnyMoved() const noexcept { return std::any_of (moved.begin(), moved.end(), [] (bool m) { return m; }); }

WaveformHandles::Markers WaveformHandles::Reported() const noexcept
{
    Markers out {};
    for (int k = 0; k < handleCount; ++k)
    {
        // Reversed, moving the right-hand line to 0.9 reports 0.1 for a and b and unchanged for c
        // and d.
        const int from = reversed ? handleCount - 1 - k : k;
        const float x = positions[(size_t) from];
        out[(size_t) k] = moved[(size_t) from] ? (reversed ? 1.0f - x : x) : unchanged;
    }
    return out;
}

} // namespace NORVELL_VEXEL
