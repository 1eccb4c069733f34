/*
 * Draws a filter's response in layers: white ground, filled area, black curve, then decade marks
 * and axes. The plot is computed first, and the later steps take their pixels from it. The
 * caller's path is emptied and refilled on each call, so nothing of the previous shape stays in
 * it.
 */
#include "DrawFilterCurve.h"

#include "CurveViewColours.h"

namespace NORVELL_VEXEL
{
void DrawFilterCurve (juce::Graphics& g, float cutoffHz, float resonance, int filterType, int width, int height,
                      FilterCurvePlot& plot, juce::Path& area)
{
    g.fillAll (juce::Colours::white);
    plot.Compute (cutoffHz, resonance, filterType, width, height);
    const int baseline = plot.GetBaseline();

    area.clear();
    const int count = plot.GetPointCount();
    // A plot without points can still report a start x, so the count is tested as well before
    // points 0 and count - 1 are read.
    if (count > 0 && plot.GetAreaStartX() >= 0)
    {
        area.startNewSubPath ((float) plot.GetAreaStartX(), (float) baseline);
        // Running along the baseline first makes the left side of the fill rise vertically at the
        // first point instead of slanting up from the start.
        if (plot.FirstPointOnBaseline())
            area.lineTo ((float) plot.GetPoint (0).x, (float) baseline);
        for (int i = 0; i < count; ++i)
            area.lineTo ((float) plot.GetPoint (i).x, (float) plot.GetPoint (i).y);
        area.lineTo ((float) plot.GetPoint (count - 1).x, (float) baseline);
        area.closeSubPath();
        g.setColour (CurveViewColours::area);
        g.fillPath (area);
    }
    g.setColour (juce::Colours::black);
    for (int i = 0; i < count; ++i)
    {
        const auto p = plot.GetPoint (i);
        g.fillRect (p.x, p.y, 1, 1);
        // Columns left out of the plot leave no gap, because the line joins neighbouring points in
        // the list.
        if (i > 0)
        {
            const auto q = plot.GetPoint (i - 1);
            g.drawLine ((float) q.x, (float) q.y, (float) p.x, (float) p.y, 1.0f);
        }
    }

    // Decade marks, dashed, with their labels under the baseline.
    static constexpr float dashes[] = { 3.0f, 3.0f };
    g.setFont (juce::Font (9.0f));
    for (int k = 1; k <= FilterCurvePlot::decadeCount; ++k)
    {
        const int x = plot.GetDecadeX (k);
        g.drawDashedLine (juce::Line<float> ((float) x, 5.0f, (float) x, (float) baseline), dashes, 2, 1.0f);
        g.drawFittedText (FilterCurvePlot::decadeLabels[k - 1], x - 15, baseline + 4, 30, 9, juce::Justification::centred, 1, 0.7f);
    }
    g.setColour (CurveViewColours::axis);
    const float zeroY = (float) plot.GetZeroLevelY();
    g.drawArrow (juce::Line<float> (0.0f, zeroY, (float) (plot.GetPlotWidth() + 25), zeroY), 1.0f, 10.0f, 15.0f);
    g.drawVerticalLine (5, 0.0f, (float) height);
}

} // namespace NORVELL_VEXEL
