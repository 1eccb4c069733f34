#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
struct ModuleInstance;

/** The masses and springs of a SpringMass module: a chain of five masses
    between two fixed ends, each spring coloured and flattened by its
    stiffness, with the direction each spring acts in and the input and
    output masses marked. Read from the engine record on every paint. */
class SpringMassView : public juce::Component
{
public:
    static constexpr int pointCount = 7;
    static constexpr int lineY = 110;

    explicit SpringMassView (ModuleInstance* engineRecord);
    void paint (juce::Graphics& g) override;

    static int PointX (int i) noexcept { return 36 + 71 * i; }
    /** How far a spring is drawn out (1 loose .. 0 flat), from its stiffness; finite always. */
    static float SpringStretch (float stiffness, float globalStiffness) noexcept;
    /** The side of a mass's square; finite and at most the gap between points. */
    static float MassSide (float globalMass, float mass) noexcept;

private:
    ModuleInstance* record;
};

} // namespace NORVELL_VEXEL
