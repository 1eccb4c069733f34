#pragma once

#include "FilterCurvePlot.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The shared response drawing of the two filter views: `plot` and `area`
    are the caller's, kept between paints so that painting allocates nothing
    once they have grown. */
void DrawFilterCurve (juce::Graphics& g, float cutoffHz, float resonance, int filterType, int width, int height,
                      FilterCurvePlot& plot, juce::Path& area);

} // namespace NORVELL_VEXEL
