#pragma once

#include "FilterCurvePlot.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
struct ModuleInstance;

/** The response of a StereoFilter module, read from its engine record on every
    paint (its owning panel repaints it after each write). */
class StereoFilterCurveView : public juce::Component
{
public:
    explicit StereoFilterCurveView (ModuleInstance* engineRecord);
    void paint (juce::Graphics& g) override;

    /** What the view draws from its record: cutoff (Hz), resonance and type. */
    float GetCutoffHz() const noexcept;
    float GetResonance() const noexcept;
    int GetFilterType() const noexcept;

private:
    ModuleInstance* record;
    FilterCurvePlot plot;
    juce::Path area;
};

} // namespace NORVELL_VEXEL
