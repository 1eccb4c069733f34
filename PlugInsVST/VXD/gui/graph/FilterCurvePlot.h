#pragma once

#include <array>
#include <cstddef>

namespace NORVELL_VEXEL
{
/** The response plot of a filter, worked out for a view of w x h pixels:
    the plot width (columns of 10), the points of the curve in screen pixels,
    where the filled area starts and the four decade marks. Levels are in the
    plot's units (10 x natural logarithm), from -100 at the plot's bottom to
    +50 at its top. Points whose level is not finite (a response of exactly
    zero or a pole) are left out: they never become pixels. */
class FilterCurvePlot
{
public:
    static constexpr float minResonance = 0.8f;
    static constexpr int maxColumns = 4096;
    static constexpr int decadeCount = 4;
    static constexpr const char* decadeLabels[decadeCount] = { "20", "200", "2000", "20000" };

    struct Point
    {
        int x = 0, y = 0;
    };

    /** Plots the curve; a type above 7 (or below 0) gives no points. */
    void Compute (float cutoffHz, float resonance, int type, int width, int height) noexcept;

    /** The level of one column's frequency angle `w` for cutoff angle `wc`;
        not finite where the formula has no value (and for unknown types). */
    static double Level (int type, double w, double wc, double q) noexcept;
    /** The resonance the plot uses: at least 0.8 (NaN too). */
    static float PlotResonance (float resonance) noexcept;

    static bool IsLowPass (int type) noexcept { return type == 0 || type == 1; }
    static bool IsHighPass (int type) noexcept { return type >= 4 && type <= 6; }
    static bool IsBandPass (int type) noexcept { return type == 2 || type == 3; }

    int GetPlotWidth() const noexcept { return plotWidth; }
    int GetPlotHeight() const noexcept { return plotHeight; }
    int GetBaseline() const noexcept { return baseline; }
    int GetPointCount() const noexcept { return pointCount; }
    const Point& GetPoint (int i) const noexcept { return points[(size_t) i]; }
    /** Where the filled area begins on the baseline (x), or -1 for no area. */
    int GetAreaStartX() const noexcept { return areaStartX; }
    /** Low- and high-pass curves enter their first point at baseline height. */
    bool FirstPointOnBaseline() const noexcept { return firstOnBaseline; }
    /** The x of decade mark k (1 to 4). */
    int GetDecadeX (int k) const noexcept { return k * (plotWidth / 4); }
    /** The y of the 0 level line. */
    int GetZeroLevelY() const noexcept { return plotHeight / 3 + 5; }

private:
    int plotWidth = 0, plotHeight = 0, baseline = 0;
    int pointCount = 0;
    int areaStartX = -1;
    bool firstOnBaseline = false;
    std::array<Point, maxColumns> points {};
};

} // namespace NORVELL_VEXEL
