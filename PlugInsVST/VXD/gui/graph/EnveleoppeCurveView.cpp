/*
 * Paints an envelope from its engine record. Each paint reads the record afresh, lets the plan
 * work out scale and segment ends, then steps an EnvelopeSegment once per pixel column to build a
 * filled path. Ticks, unit and square handles go on top, placed by the same plan.
 */
#include "EnveleoppeCurveView.h"

#include "CurveViewColours.h"
#include "EngineRecordValue.h"

#include "VXD/modules/voice/EnvelopeSegment.h"
#include "VXD/modules/voice/EnvelopeWords.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
EnveleoppeCurveView::EnveleoppeCurveView (ModuleInstance* engineRecord) : record (engineRecord) { setOpaque (true); }

EnvelopeCurvePlan::Times EnveleoppeCurveView::ReadTimes() const noexcept
{
    namespace W = EnvelopeWords;
    // Levels and curves that can't be read default to 1 and times to 0; a pre-decay level of 1
    // means there is no pre-decay.
    const auto f = [this] (int word, float fallback) { return EngineRecordValue::Read (record, word, fallback); };
    return { f (W::delayTime, 0), f (W::attackTime, 0), f (W::preDecayTime, 0), f (W::decayTime, 0), f (W::releaseTime, 0),
             f (W::sustainLevel, 0), f (W::preDecayLevel, 1), f (W::attackCurve, 1), f (W::decayCurve, 1), f (W::releaseCurve, 1) };
}

void EnveleoppeCurveView::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // Compute has to run before the getters below, which return what it last worked out.
    plan.Compute (ReadTimes(), w, h);
    const auto& t = plan.GetTimes();
    const int a = plan.GetPlotWidth(), H = plan.GetPlotHeight(), u = plan.GetBaseline();

    g.fillAll (juce::Colours::white);
    g.setColour (CurveViewColours::axis);
    g.drawHorizontalLine (u, 0.0f, (float) (a + 25));
    g.drawVerticalLine (5, 0.0f, (float) h);

    // Trace the four segments one column at a time; columns past the view are not drawn.
    curve.clear();
    const int x0 = plan.GetEnd (0);
    curve.startNewSubPath ((float) x0, (float) u);
    const int lastColumn = w + 1;
    // y 5 is full level, so an attack with no columns leaves its end handle at the top.
    int lastY = 5;
    std::array<int, 5> endY { 5, 5, 5, 5, 5 };
    endY[0] = u;
    struct Segment
    {
        float from, to, time, slope;
    };
    const float target = plan.GetPreDecayTarget();
    const Segment segments[4] = { { 0.0f, 1.0f, t.attack, t.attackSlope },
                                  { 1.0f, target, t.preDecayTime, t.decaySlope },
                                  { target, t.sustain, t.decay, t.decaySlope },
                                  { t.sustain, 0.0f, t.release, t.releaseSlope } };
    for (int s = 0; s < 4; ++s)
    {
        EnvelopeSegment segment;
        // The length is given in columns, so one Next call per x covers the segment in its pixel
        // width when the slope is 1.
        segment.Start (segments[s].from, segments[s].to, plan.SegmentLength (segments[s].time, segments[s].slope), segments[s].slope);
        const int end = std::min (plan.GetEnd (s + 1), lastColumn);
        for (int x = std::max (plan.GetEnd (s), 0); x < end; ++x)
        {
            const float value = EngineRecordValue::Finite (segment.Next());
            // Level 1 lands on y 5 and level 0 on the baseline. With a height of 120, H is 100, so
            // 0.25 gives 75 + 5 = 80 and 0 gives 105.
            lastY = EngineRecordValue::ToPixel ((1.0 - value) * H) + 5;
            curve.lineTo ((float) x, (float) lastY);
        }
        // A segment without columns keeps the y of the one before it.
        endY[(size_t) s + 1] = lastY;
    }
    curve.closeSubPath();
    g.setColour (CurveViewColours::area);
    g.fillPath (curve);

    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (9.0f));
    const int scale = plan.GetScale();
    for (int i = 1; i <= EnvelopeCurvePlan::tickCount; ++i)
    {
        // Ticks are counted from the end of the delay, so the labels tell the time since the
        // attack began.
        const int x = x0 + i * a / 10;
        g.drawVerticalLine (x, (float) (u - 2), (float) (u + 2));
        g.drawFittedText (juce::String (EnvelopeCurvePlan::TickValue (scale, i)), x - 10, u + 4, 20, 9,
                          juce::Justification::centred, 1, 0.7f);
    }
    g.setFont (juce::Font (12.0f));
    g.drawFittedText (EnvelopeCurvePlan::UnitText (scale), w - 20, h - 35, 20, 15, juce::Justification::centred, 1);

    g.fillRect (x0 - 2, u - 2, 5, 5);
    for (int k = 1; k < 5; ++k)
        g.fillRect (plan.GetEnd (k) - 3, endY[(size_t) k] - 2, 5, 5);
}

} // namespace NORVELL_VEXEL
