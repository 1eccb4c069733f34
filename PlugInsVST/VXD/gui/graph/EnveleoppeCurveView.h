#pragma once

#include "EnvelopeCurvePlan.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
struct ModuleInstance;

/** The shape of an Envelope module, traced column by column with the
    engine's own segment law from its engine record on every paint. */
class EnveleoppeCurveView : public juce::Component
{
public:
    explicit EnveleoppeCurveView (ModuleInstance* engineRecord);
    void paint (juce::Graphics& g) override;

    /** The record's times (ms), levels and slopes. */
    EnvelopeCurvePlan::Times ReadTimes() const noexcept;
    const EnvelopeCurvePlan& GetPlan() const noexcept { return plan; }

private:
    ModuleInstance* record;
    EnvelopeCurvePlan plan;
    juce::Path curve;
};

} // namespace NORVELL_VEXEL
