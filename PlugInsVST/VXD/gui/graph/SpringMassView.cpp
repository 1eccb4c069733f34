/*
 * Draws a row of masses joined by springs from the values in an engine record. Two static helpers
 * turn stiffness and mass into bounded drawing sizes, so odd record values cannot produce endless
 * coordinates. Painting goes from back to front: springs, masses over their joints, end walls,
 * direction arrows, then the input and output markers.
 */
#include "SpringMassView.h"

#include "CurveViewColours.h"
#include "EngineRecordValue.h"

#include "VXD/modules/physical/SpringMassWords.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace W = SpringMassWords;
enum SpringType
{
    linear = 0,
    rightOnly = 1
};
} // namespace

SpringMassView::SpringMassView (ModuleInstance* engineRecord) : record (engineRecord) { setOpaque (true); }

// Each factor of ten in the product above 100000 takes 0.2 off the stretch: 1e5 gives 1, 1e10
// gives 0 and 1e15 gives -1, with limits at -2 and 2. The negated test also catches NaN, and
// unusable products count as 1.
float SpringMassView::SpringStretch (float stiffness, float globalStiffness) noexcept
{
    const double product = (double) stiffness * globalStiffness;
    if (! (product > 0.0) || ! std::isfinite (product))
        return 1.0f;
    return (float) std::clamp (1.0 - (std::log10 (product) - 5.0) * 0.2, -2.0, 2.0);
}

// The side grows roughly with the cube root of the product: 1 gives 15 and 100 gives about 68.6.
// The cap of 70 stays below the 71 pixels between points.
float SpringMassView::MassSide (float globalMass, float mass) noexcept
{
    const double product = (double) globalMass * mass;
    if (! (product > 0.0) || ! std::isfinite (product))
        return 0.0f;
    return (float) std::min (15.0 * std::pow (product, 0.33), 70.0);
}

void SpringMassView::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // The border and the white inside together cover the whole component, as setOpaque in the
    // constructor requires.
    g.setColour (juce::Colours::black);
    g.drawRect (0, 0, w, h, 1);
    g.setColour (juce::Colours::white);
    g.fillRect (1, 1, w - 2, h - 2);

    const auto f = [this] (int word) { return EngineRecordValue::Read (record, word); };
    const float globalStiffness = f (W::globalStiffness), globalMass = f (W::globalMass);
    const float c = std::cos (1.0f), s1 = std::sin (1.0f);
    for (int j = 0; j < W::springCount; ++j)
    {
        const float s = SpringStretch (f (W::SpringStiffness (j)), globalStiffness);
        // The hue runs from red for a stretch of 0 or less to yellow-green for 1 or more.
        g.setColour (juce::Colour::fromHSV (0.2f * std::clamp (s, 0.0f, 1.0f), 0.4f, 0.4f, 1.0f));
        const juce::Point<float> a ((float) PointX (j), (float) lineY), b ((float) PointX (j + 1), (float) lineY);
        const auto p1 = a + (b - a) / 3.0f, p2 = a + (b - a) * (2.0f / 3.0f);
        const auto d0 = p2 - p1;
        // The middle third of the spring is turned by one radian and scaled by s to give the
        // zigzag's corners. For the first spring, p1 is at x 59.7 and p2 at 83.3; with s = 1, A
        // lands near (72.5, 129.9) and B near (70.5, 90.1). With s = 0 the corners fall on p1 and
        // p2 and the spring is a straight line.
        const juce::Point<float> d (d0.x * c - d0.y * s1, d0.x * s1 + d0.y * c);
        const auto A = p1 + d * s, B = p2 - d * s;
        g.drawLine ({ a, p1 }, 1.0f);
        g.drawLine ({ p1, A }, 1.0f);
        g.drawLine ({ A, B }, 1.0f);
        g.drawLine ({ B, p2 }, 1.0f);
        g.drawLine ({ p2, b }, 1.0f);
    }
    for (int i = 0; i < W::massCount; ++i)
    {
        const float side = MassSide (globalMass, f (W::Mass (i)));
        // Mass i sits at point i + 1, because points 0 and 6 are the fixed ends.
        const juce::Rectangle<float> square ((float) PointX (i + 1) - side / 2, (float) lineY - side / 2, side, side);
        g.setColour (CurveViewColours::mass);
        g.fillRect (square);
        g.setColour (juce::Colours::black);
        g.drawRect (square, 1.0f);
    }
    g.setColour (juce::Colours::black);
    g.drawLine ((float) PointX (0), 80.0f, (float) PointX (0), 140.0f, 2.0f);
    g.drawLine ((float) PointX (6), 80.0f, (float) PointX (6), 140.0f, 2.0f);
    for (int j = 0; j < W::springCount; ++j)
    {
        const float x = (float) PointX (j + 1);
        const int type = EngineRecordValue::ReadInt (record, W::SpringType (j));
        const juce::Line<float> right (x - 60, 90, x - 20, 90), left (x - 20, 90, x - 60, 90);
        // Type 0 gets both arrows, type 1 only the right one, and any other value only the left
        // one.
        if (type == linear || type == rightOnly)
            g.drawArrow (right, 1.0f, 6.0f, 10.0f);
        if (type != rightOnly)
            g.drawArrow (left, 1.0f, 6.0f, 10.0f);
    }
    // Clamping makes an index outside the chain mark the nearest end mass instead of a place with
    // no mass.
    const int input = std::clamp (EngineRecordValue::ReadInt (record, W::inputIndex), 0, W::massCount - 1);
    const int output = std::clamp (EngineRecordValue::ReadInt (record, W::outputIndex), 0, W::massCount - 1);
    const float xIn = (float) PointX (input + 1), xOut = (float) PointX (output + 1);
    g.drawArrow ({ xIn, 30.0f, xIn, 90.0f }, 2.0f, 12.0f, 15.0f);
    g.drawArrow ({ xOut, 130.0f, xOut, 190.0f }, 2.0f, 12.0f, 15.0f);
}

} // namespace NORVELL_VEXEL
