/*
 * Computes a filter response as a list of pixel points. Compute sets the plot's size, walks its
 * columns on a logarithmic frequency axis, asks Level for each and keeps the points that fall
 * inside the plot. Its results stay in the object until the next call.
 */
#include "FilterCurvePlot.h"

#include "EngineRecordValue.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr double twoPi = 6.283185307179586;
} // namespace

float FilterCurvePlot::PlotResonance (float resonance) noexcept
{
    return std::isnan (resonance) || resonance < minResonance ? minResonance : resonance;
}

double FilterCurvePlot::Level (int type, double w, double wc, double q) noexcept
{
    if (IsLowPass (type) || IsHighPass (type))
    {
        // Inverting the ratio lets one formula serve both low-pass and high-pass.
        const double r = IsLowPass (type) ? w / wc : wc / w;
        // At the cutoff r is 1 and only the resonance term is left: q = 2 gives -10 * ln (0.25),
        // about 13.9.
        double level = -10.0 * std::log ((r / q) * (r / q) + (1.0 - r * r) * (1.0 - r * r));
        if (type == 1 || type == 5)
            level *= 2.0;
        else if (type == 6)
            level *= 0.5;
        return level;
    }
    if (IsBandPass (type) || type == 7)
    {
        const double r = w / wc;
        const double d = (r - 1.0 / r) * q;
        const double h = 1.0 / (1.0 + d * d);
        // At the centre d is 0 and h is 1, so the logarithm is minus infinity and Compute drops
        // that column.
        if (type == 7)
            return 10.0 * std::log (1.0 - h);
        return (type == 3 ? 20.0 : 10.0) * std::log (h);
    }
    return std::nan ("");
}

void FilterCurvePlot::Compute (float cutoffHz, float resonance, int type, int width, int height) noexcept
{
    // Each column adds at most one point, so this limit also keeps the points array from
    // overflowing.
    plotWidth = std::clamp (((width - 25) / 10) * 10, 0, maxColumns);
    plotHeight = height - 20;
    baseline = height - 15;
    pointCount = 0;
    areaStartX = -1;
    firstOnBaseline = IsLowPass (type) || IsHighPass (type);
    if (type < 0 || type > 7 || plotWidth <= 0)
        return;

    const double q = PlotResonance (resonance);
    const double wc = twoPi * (double) EngineRecordValue::Finite (cutoffHz, 1000.0f);
    for (int x = 5; x < plotWidth + 5; ++x)
    {
        // The axis runs four decades up from 2 Hz: with a plot width of 200, x = 55 is 20 Hz.
        const double w = twoPi * 2.0 * std::pow (10.0, 4.0 * (x - 5) / plotWidth);
        const double level = Level (type, w, wc, q);
        if (! std::isfinite (level))
            continue;
        // Level 0 sits two thirds up: with a plot height of 150, scaled is 100 and y is 55.
        const double scaled = (level + 100.0) / 150.0 * plotHeight;
        if (! std::isfinite (scaled))
            continue;
        const int y = plotHeight - EngineRecordValue::ToPixel (scaled) + 5;
        if (y < 0 || y >= baseline)
            continue;
        points[(size_t) pointCount++] = { x, y };
    }
    if (IsHighPass (type))
        areaStartX = plotWidth + 5;
    else if (IsBandPass (type))
        areaStartX = pointCount > 0 ? points[0].x : -1;
    else
        areaStartX = 5;
}

} // namespace NORVELL_VEXEL
